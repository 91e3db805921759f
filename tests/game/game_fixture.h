#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/game_scene.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "tests/fixtures/engine_app_fixture.h"

using namespace platform;  // the tests of the game screen speak the platform's types

namespace {
constexpr char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
}  // namespace

// The game screen on a 480 x 800 window with the real sprite sheet and text tables, in
// English, with the fake engine.
class GameScreenTest : public EngineAppTest {
  protected:
    void SetUp() override {
        EngineAppTest::SetUp();
        Paths p;
        p.resourceDir = CHESS_RESOURCE_DIR;
        setPaths(p);
        Resources::shared().setSearchPaths(
            {std::string(CHESS_RESOURCE_DIR) + "/hd", std::string(CHESS_RESOURCE_DIR) + "/common"});
        SpriteFrameCache::shared().addSpriteFramesWithFile("chess1-hd.plist");
        Preferences::shared().setInteger("language", 0);
    }

    // Opens the game against the engine, the engine answering as `script` says.
    GameScene* openGame(const std::string& script = "") {
        if (!script.empty()) setenv("FAKE_ENGINE_SCRIPT", script.c_str(), 1);
        EngineHelper::GetInstance()->init();
        Director::shared().runWithScene(GameScene::scene());
        Director::shared().tick(1.f / 60);
        return game();
    }
    // The running scene's screen of type T, if it shows one.
    template <class T>
    static T* screen() {
        Scene* s = Director::shared().runningScene();
        if (!s) return nullptr;
        for (auto& c : s->children())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    GameScene* game() {
        Scene* s = Director::shared().runningScene();
        return s ? dynamic_cast<GameScene*>(s->getChildByTag(GameScene::kLayerTag)) : nullptr;
    }
    Vec2 at(const char* square) {
        auto sq = *game::parseSquare(square);
        return game()->squarePos().at(sq);
    }
    void tapSquare(const char* square) { tap(at(square)); }
    // A message panel's buttons (the result's, a puzzle's) by caption, in the row's order.
    std::vector<std::pair<std::string, MenuItem*>> panelButtons(int tag) {
        std::vector<std::pair<std::string, MenuItem*>> out;
        Node* panel = game()->getChildByTag(tag);
        if (!panel) return out;
        for (auto& c : panel->children())
            if (auto* menu = dynamic_cast<Menu*>(c.get()))
                for (auto& item : menu->children())
                    for (auto& part : item->children())
                        if (auto* l = dynamic_cast<Label*>(part.get()))
                            out.emplace_back(l->string(), dynamic_cast<MenuItem*>(item.get()));
        return out;
    }
    std::vector<std::string> panelCaptions(int tag) {
        std::vector<std::string> out;
        for (auto& [caption, item] : panelButtons(tag)) out.push_back(caption);
        return out;
    }
    // A tap in the middle of a panel's button `caption`, then a frame.
    void pressOnPanel(int tag, const std::string& caption) {
        for (auto& [c, item] : panelButtons(tag))
            if (c == caption) {
                const Rect box = item->boundingBox();
                tap(item->parent()->convertToWorldSpace(
                    {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2}));
                Director::shared().tick(1.f / 60);
                return;
            }
        ADD_FAILURE() << "no button " << caption;
    }
    char letter(const char* square) {
        auto sq = *game::parseSquare(square);
        return game()->board()[sq.file][sq.rank];
    }
    std::string frameAt(const char* square) {
        auto* sprite = dynamic_cast<Sprite*>(
            game()->getChildByTag(GameScene::pieceTag(*game::parseSquare(square))));
        if (!sprite) return "";
        EXPECT_EQ(sprite->position(), at(square)) << square;
        return sprite->frame().texturePath.empty() ? "?" : frameName(sprite);
    }
    static std::string frameName(Sprite* s) {
        // Frames are told apart by their rectangle in the sheet.
        for (const char* name : {"wp_1.png", "wn_1.png", "wq_1.png", "p_1.png", "r_1.png",
                                 "wk_1.png", "wr_1.png", "n_1.png", "k_1.png"}) {
            const SpriteFrame* f = SpriteFrameCache::shared().frame(name);
            if (f && f->rect.x == s->frame().rect.x && f->rect.y == s->frame().rect.y) return name;
        }
        return "other";
    }
    std::string labelText(int tag) {
        auto* l = dynamic_cast<Label*>(game()->getChildByTag(tag));
        return l ? l->string() : "";
    }
    int count(int tag) {
        int n = 0;
        for (auto& c : game()->children()) n += c->tag() == tag;
        return n;
    }
    // Polls until the engine's answer has been handled (real time passes for the pipe):
    // `pauseUs` of it for every 0.1 s of the screen's.
    void awaitEngine(useconds_t pauseUs = 5000) {
        for (int i = 0; i < 300 && game()->engineBusy(); ++i) {
            usleep(pauseUs);
            step(0.1f);
        }
    }
    std::string stored(const char* key) { return Preferences::shared().getString(key, "?"); }
    // What the engines have read, once it holds `expected` `times` times (or after a second).
    std::string sentOnce(const std::string& expected, int times = 1) {
        auto count = [&](const std::string& sent) {
            int n = 0;
            for (auto at = sent.find(expected); at != std::string::npos;
                 at = sent.find(expected, at + 1))
                ++n;
            return n;
        };
        std::string sent;
        for (int i = 0; i < 100 && count(sent) < times; ++i) {
            usleep(10000);
            sent = slurp(dir.file("echo.txt"));
        }
        return sent;
    }
    // A fake engine that answers `text` after reading `lines` lines.
    static std::string answerAfter(int lines, const std::string& text) {
        std::string script;
        for (int i = 0; i < lines; ++i) script += "read\n";
        return script + "say " + text + "\n";
    }
};
