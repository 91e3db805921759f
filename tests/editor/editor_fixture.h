#pragma once

#include <string>

#include "editor/edit_board.h"
#include "game/position.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/preferences.h"
#include "platform/sprite.h"
#include "tests/fixtures/virtual_time.h"

using namespace platform;  // the tests of the editor speak the platform's types

// Drives the board editor of the running scene: opens it on a stored edit, taps its
// squares, palette, buttons and option panel, and reads what it shows.
class EditorDriver {
  public:
    EditBoard* openEditor(const std::string& storedEdit = "") {
        if (!storedEdit.empty()) Preferences::shared().setString("editsave", storedEdit);
        Director::shared().runWithScene(EditBoard::scene());
        Director::shared().tick(1.f / 60);
        return editor();
    }
    EditBoard* editor() {
        Scene* s = Director::shared().runningScene();
        if (!s) return nullptr;
        for (auto& c : s->children())
            if (auto* e = dynamic_cast<EditBoard*>(c.get())) return e;
        return nullptr;
    }
    Vec2 point(const char* square) {
        auto sq = *game::parseSquare(square);
        return editor()->squarePos.at(sq);
    }
    void tapOn(const char* square) { tap(point(square)); }
    char on(const char* square) {
        auto sq = *game::parseSquare(square);
        return editor()->board[sq.file][sq.rank];
    }
    Node* spriteOn(const char* square) {
        auto sq = *game::parseSquare(square);
        return editor()->getChildByTag(EditBoard::pieceTag(sq.file, sq.rank));
    }
    // Picks a piece from the palette.
    void pick(char letter) {
        const std::string row[2] = {" kqrbnp", " KQRBNP"};
        for (int r = 0; r < 2; ++r)
            if (size_t slot = row[r].find(letter); slot != std::string::npos && slot > 0)
                tap(editor()->palettePos[r][slot]);
    }
    // "init", "clear" and "start", after the home button in the main menu.
    void press(int button) { tapAndFrame(editor()->mainMenu->children()[button]->position()); }
    static constexpr int kInitButton = 1, kClearButton = 2, kStartButton = 3;
    static constexpr int kCopyButton = 4, kPasteButton = 5;
    MenuItemToggle* control(int tag) {
        return dynamic_cast<MenuItemToggle*>(editor()->panelMenu->getChildByTag(tag));
    }
    void tapControl(Node* item) {
        tapAndFrame(item->parent()->convertToWorldSpace(item->position()));
    }
    void tapControl(int tag) { tapControl(control(tag)); }
    // The play buttons come last in the panel: White, then Black.
    void play(bool white) {
        auto& items = editor()->panelMenu->children();
        tapControl(items[items.size() - (white ? 2 : 1)].get());
    }
    std::string message() {
        auto* l = dynamic_cast<Label*>(editor()->getChildByTag(EditBoard::kMessageTag));
        return l ? l->string() : "(none)";
    }
    int pieceSprites() {
        int n = 0;
        for (int f = 1; f <= 8; ++f)
            for (int r = 1; r <= 8; ++r)
                n += editor()->getChildByTag(EditBoard::pieceTag(f, r)) != nullptr;
        return n;
    }
    static bool shows(Node* node, const char* frame) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        const SpriteFrame* f = SpriteFrameCache::shared().frame(frame);
        return sprite && f && sprite->frame().rect.x == f->rect.x &&
               sprite->frame().rect.y == f->rect.y;
    }
    int spritesShowing(const char* frame) {
        int n = 0;
        for (auto& c : editor()->children()) n += shows(c.get(), frame);
        return n;
    }
};
