// The picture of the game screen: background, board, buttons and move list, the board's
// coordinates and half turn, new images after the settings, and taking moves back.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/prefs.h"
#include "engine/engine_helper.h"
#include "game/game_scene.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "platform/scroll_view.h"
#include "puzzles/puzzle_sets.h"

using namespace platform;
using game::Square;

namespace {
Color3B kBlack{0, 0, 0};
constexpr float kTitleGap = 6;          // points between the title and a button
constexpr float kMoveListShare = 0.8f;  // of the width, beside the PGN and review buttons
// The move list: a sans-serif of this size, this far from the window's edges (points of the
// smallest class).
constexpr float kMoveListSize = 13;
constexpr float kMoveListMargin = 6;
// The side of a toolbar button's touch area in points of the smallest class: a fingertip
// at every size (60 px at 480 x 800), wider than the button is drawn.
constexpr float kTouchSide = 36;
}  // namespace

// The order matters: addSquares() fills squarePos_, from which the toolbar and list heights are
// measured, and addButtons() creates the step menu to which addMoveList() adds its two buttons.
void GameScene::addBg() {
    addChild(LayerColor::create({134, 115, 102, 255}), 0);
    boardStyle_ = prefs::boardStyle();
    addTopBar();
    addSquares();
    const float a1 = squarePos_.at(1, 1).y, edge = squarePos_.at(1, 2).y - a1;
    // Measured down from the centre of a1. With a1 at 140 and an edge of 40, the board ends at
    // 120, the toolbar is centred at 80 and the move list has the lowest 60.
    const float toolbarY = a1 - 1.5f * edge;
    moveListHeight = a1 - 2 * edge;
    const float W = winSize.width, s = imageScale, r = resScale;
    addChild(drawImage("bkgrnd1.png", {{W / 2, toolbarY}, {W, 35 * s * r}}, false), 0);
    // The two highlights are created once and parked a window's width off the left side until a
    // move needs them.
    for (int tag : {kHighlightFromTag, kHighlightToTag})
        addChild(drawImage("choosed.png", {{-W, 0}, {0, 0}}, true), 1, tag);
    // The check mark uses the highlights' picture but its own colour and tag; reportCheck() places
    // and shows it.
    auto check = drawImage("choosed.png", {{-W, 0}, {0, 0}}, true);
    check->setColor(kMarkRed);
    check->setVisible(false);
    addChild(check, 1, kCheckTag);
    addButtons(toolbarY);
    if (setup_.mode == game::mode::kEngine) addColourPanel();
    addMoveList();
}

void GameScene::addTopBar() {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    const float big = 35 * s * r;  // the home button's side
    addChild(drawImage("topbar.png", {{W / 2, H - 30 * s * r}, {W, 60 * s * r}}, false), 0);
    auto titleLabel = drawLabels(titleText(), "Verdana", {W / 2, H - 30 * s * r}, r * 0.4f);
    // For example, with W = 400 and s * r = 1 the limit is 280 - 35 - 12 = 233. The title then
    // starts at 83.5, six points right of the home button's edge at 77.5.
    titleLabel->setColor(kBlack);
    // Centred, it keeps clear of the home button at 0.15 W (the nearer of the two).
    fitWidth(*titleLabel, 0.7f * W - big - 2 * kTitleGap * s * r);
    addChild(titleLabel, 1, kTitleTag);
}

std::string GameScene::titleText() {
    if (setup_.mode == game::mode::kEngine) return text("gametitle1");
    if (setup_.mode == game::mode::kEdited) return text("gametitle8");
    char buf[256];
    // A longer title is cut to the buffer, never written past it.
    std::snprintf(buf, sizeof buf, "   %s No. %d", text(puzzle::titleKey(curPuzzleSet)).c_str(),
                  curPuzzleNo);
    return buf;
}

// Plain labels get their new text in place; buttons and panels are removed and built again, with
// each panel's visibility carried over.
void GameScene::relabel() {
    reloadTexts();
    const float W = winSize.width, s = imageScale, r = resScale;
    if (auto* title = dynamic_cast<Label*>(getChildByTag(kTitleTag))) {
        title->setString(titleText());
        // Set back to full size before fitting, because the fit for the previous text may have
        // left the label smaller. The width limit has to match the one in addTopBar().
        title->setScale(s * r * 0.4f);
        fitWidth(*title, 0.7f * W - 35 * s * r - 2 * kTitleGap * s * r);
    }
    for (auto [tag, key] : {std::pair{kWhiteCaptionTag, "white"}, {kBlackCaptionTag, "black"}})
        if (auto* caption = dynamic_cast<Label*>(getChildByTag(tag)))
            caption->setString(text(key) + ":");
    // After the end of a game the status line is left alone, so the turn text does not replace
    // what it says.
    if (state_ && state_->phase() != game::Phase::ResultShown) setStatus(turnText());
    if (stepMenu_) {
        // Both record buttons carry the same tag, so one removal would leave the other behind.
        while (stepMenu_->getChildByTag(kRecordButtonTag))
            stepMenu_->removeChildByTag(kRecordButtonTag);
        addRecordButtons(*stepMenu_, nullptr, 0);
    }
    if (Node* panel = getChildByTag(kColourPanelTag)) {
        // A new colour panel starts hidden, so the old one's state must be read before it is
        // removed.
        const bool shown = panel->isVisible();
        removeChild(panel);
        addColourPanel();
        if (Node* again = getChildByTag(kColourPanelTag)) again->setVisible(shown);
    }
    // The message panels showing, built again from their recipes in the new language.
    const auto recipes = panelRecipes_;
    // The loop runs over a copy, so building a panel may store its recipe again without disturbing
    // the iteration.
    for (const auto& [tag, recipe] : recipes) {
        Node* panel = getChildByTag(tag);
        // A recipe can outlast its panel; one with no panel on screen is not brought back.
        if (!panel) continue;
        const bool shown = panel->isVisible();
        removeChild(panel);
        if (tag == kResultTag)
            addResultPanel(recipe);
        else
            addMessagePanel(tag, recipe);
        if (Node* again = getChildByTag(tag)) again->setVisible(shown);
    }
}

// Each square's tag is its shade's base plus the tag of its place, which lets reload() find the
// square and know which picture to give it.
void GameScene::addSquares() {
    squarePos_ = boardview::SquarePoints(winSize, boardview::squareEdge(boardStyle_, imageScale));
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file) {
            const bool light = boardview::isLight(file, rank);
            addChild(drawImage(boardview::squareFrame(light, boardStyle_),
                               {squarePos_.at(file, rank), {0, 0}}, true),
                     0, (light ? kLightSquareTag : kDarkSquareTag) + pieceTag({file, rank}));
        }
}

// The buttons form two menus so that they can be switched separately: playOnCallBack(), for one,
// enables only the step menu.
void GameScene::addButtons(float toolbarY) {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    const float big = 35 * s * r, small = 30 * s * r;  // the buttons' sides
    // Each button takes touches over a fingertip, whatever its drawn size.
    const float touch = kTouchSide * s * r;
    auto fingertip = [touch](MenuItemPtr item) {
        item->setTouchSide(touch);
        return item;
    };
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    navMenu = menu.get();
    menu->addChild(fingertip(drawMenuItemSprite(
        "ic_home.png", "ic_home.png", [this](MenuItem* m) { backCallBack(m); },
        {{0.15f * W, 0.95f * H}, {big, big}}, true)));
    menu->addChild(fingertip(drawMenuItemSprite(
        "new_game.png", "new_game.png", [this](MenuItem* m) { restartCallBack(m); },
        {{0.9f * W, toolbarY}, {small, small}}, true)));
    menu->addChild(fingertip(drawMenuItemSprite(
        "setting.png", "setting_press.png", [this](MenuItem* m) { settingCallBack(m); },
        {{0.9f * W, 0.95f * H}, {big, big}}, true)));
    addChild(menu, 1);

    auto steps = Menu::create();
    steps->setPosition({0, 0});
    stepMenu_ = steps.get();
    // Both positions are shares of the window's width. An edited game has a fifth button, so the
    // others move closer together; a negative share leaves the button out.
    struct Button {
        const char* image;
        float x, editedX;
        void (GameScene::*handler)(MenuItem*);
    };
    const Button buttons[] = {
        {"ic_back.png", 0.1f, 0.1f, &GameScene::backStepCallBack},
        {"ic_forward.png", 0.3f, 0.26f, &GameScene::nextStepCallBack},
        {"ic_flip.png", 0.5f, 0.42f, &GameScene::flipCallBack},
        {"ic_hint.png", 0.7f, 0.58f, &GameScene::autoMoveCallBack},
        {"ic_nm.png", -1, 0.74f, &GameScene::moveColorChange},
    };
    for (const Button& b : buttons) {
        // With W = 400 the flip button stands at 200, or at 168 in an edited game.
        const float x = setup_.mode == game::mode::kEdited ? b.editedX : b.x;
        if (x < 0) continue;
        auto item = fingertip(drawMenuItemSprite(
            b.image, b.image, [this, h = b.handler](MenuItem* m) { (this->*h)(m); },
            {{x * W, toolbarY}, {small, small}}, true));
        // Undo starts disabled as there is no move to take back yet; the tag lets showLastMove()
        // and afterHistoryStep() find it later.
        if (b.handler == &GameScene::backStepCallBack) {
            item->setTag(kUndoTag);
            item->setEnabled(false);
        }
        steps->addChild(item);
    }
    addChild(steps, 1);
}

void GameScene::addMoveList() {
    const float W = winSize.width, s = imageScale, r = resScale;
    const float margin = kMoveListMargin * s * r;
    // The PGN and review buttons take the list's right edge.
    const float width = kMoveListShare * W - 2 * margin;
    const float size = kMoveListSize * s * r;
    auto label = Label::create("", "Verdana", size, {width, 0}, TextAlign::Left);
    moveListLabel = label.get();
    // The view holds whole lines and scrolls by them, so that no line shows cut: as many
    // as fit with at least half the margin above and below, the rest shared between the two.
    const float line = Label::create("1.", "Verdana", size)->contentSize().height;
    // With a list height of 60, a margin of 6 and lines of 16, the room is 54, three lines fit,
    // and the view is 48 high with 6 free above and below.
    const float room = moveListHeight - margin;
    // At least one line is kept even if the room is smaller, and a line height of zero falls back
    // to the whole room instead of dividing by it.
    const float height = line > 0 ? std::max(std::floor(room / line), 1.f) * line : room;
    auto view = ScrollView::create({width, height}, label);
    view->setDirection(ScrollDirection::Vertical);
    view->setLineStep(line);
    view->setPosition({margin, (moveListHeight - height) / 2});
    moveListView = view.get();
    addChild(view, 2, kMoveListTag);
    showMoveList();
    if (stepMenu_) addRecordButtons(*stepMenu_, nullptr, 0);
}

// Serves two places: on a panel the buttons stand side by side at height y; with a null panel they
// stand one above the other beside the move list, and y is ignored.
void GameScene::addRecordButtons(Menu& menu, const Node* panel, float y) {
    const float W = winSize.width;
    struct Button {
        const char* key;
        float panelX, listY;  // shares of the panel's width or the list's height
        void (GameScene::*handler)(MenuItem*);
    };
    for (const Button& b : {Button{"pgn", 0.3f, 0.7f, &GameScene::pgnCallBack},
                            Button{"review", 0.7f, 0.3f, &GameScene::reviewCallBack}}) {
        // Beside the list, x is the middle of the strip the list leaves free: for W = 400 the
        // strip runs from 320 to 400 and the buttons are centred at 360. With a height of 60 they
        // stand at 42 and 18.
        const Vec2 point = panel ? Vec2{b.panelX * panel->contentSize().width, y}
                                 : Vec2{(1 + kMoveListShare) / 2 * W, b.listY * moveListHeight};
        MenuItemPtr item = makePanelButton(text(b.key), point,
                                           [this, h = b.handler](MenuItem* m) { (this->*h)(m); });
        // Beside the list, as wide as the room the list leaves.
        if (!panel) {
            // Replaces the scale set by makePanelButton(). For W = 400 the target width is 72, so
            // a picture 144 wide gets 0.5. The tag is set only here, since relabel() removes these
            // buttons by it while those on a panel go with the panel.
            item->setScale(0.9f * (1 - kMoveListShare) * W / item->contentSize().width);
            item->setTag(kRecordButtonTag);
        }
        menu.addChild(item);
    }
}

// Built hidden; comStart() shows it and backStart() hides it. The title and buttons are children
// of the picture, so they are placed in its own unscaled size and grow with it.
void GameScene::addColourPanel() {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    auto grey = LayerColor::create({185, 185, 185, 100});
    grey->setVisible(false);
    auto picture = drawImage("tsk.png", {{0.5f * W, 0.6f * H}, {0, 0}}, true);
    picture->setScale(1.2f * s);
    const Size P = picture->contentSize();
    // Divided by s because the picture already carries that scale, which would otherwise count
    // twice.
    auto title = drawLabels(text("choosecolor"), "Verdana", {0.5f * P.width, 0.75f * P.height},
                            r * 0.5f / s);
    title->setColor(kBlack);
    picture->addChild(title, 1);
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    struct Choice {
        const char* key;
        float x;
        void (GameScene::*handler)(MenuItem*);
    };
    for (const Choice& c : {Choice{"white", 0.3f, &GameScene::whiteStartCallBack},
                            Choice{"black", 0.7f, &GameScene::blackStartCallBack}})
        menu->addChild(makePanelButton(text(c.key), {c.x * P.width, 0.3f * P.height},
                                       [this, h = c.handler](MenuItem* m) { (this->*h)(m); }));
    picture->addChild(menu, 1);
    grey->addChild(picture, 2, kColourPictureTag);
    addChild(grey, 2, kColourPanelTag);
}

// The caption is a child of the button, so the scale set at the end applies to both, and a caller
// that sets another scale resizes the text as well.
MenuItemPtr GameScene::makePanelButton(const std::string& caption, Vec2 at, MenuCallback cb) {
    const float s = imageScale, r = resScale;
    auto item = drawMenuItemSprite("button2.png", "button1.png", std::move(cb), {at, {0, 0}}, true);
    const Size b = item->contentSize();
    auto label = drawLabels(caption, "Verdana", {0.5f * b.width, 0.5f * b.height}, r * 0.4f / s);
    label->setColor(kBlack);
    item->addChild(label, 1);
    item->setScale(0.8f);
    return item;
}

// Reads squarePos_ as it stands, so the positions must already be turned to match whiteBelow. The
// corner is the bottom left square, a1 or h8, which keeps the ranks on the left and the files
// below either way.
void GameScene::drawCoordinates(bool whiteBelow) {
    const float r = resScale;
    const boardview::CoordinateGaps gap = boardview::coordinateGaps(imageScale, r);
    const Vec2 corner = whiteBelow ? squarePos_.at(1, 1) : squarePos_.at(8, 8);
    for (int i = 1; i <= 8; ++i) {
        char rank[4], file[4];
        std::snprintf(rank, sizeof rank, "%d", i);
        // Code 65 is 'A', so 1 to 8 give A to H.
        std::snprintf(file, sizeof file, "%c", 64 + i);
        const Vec2 rankAt = whiteBelow ? squarePos_.at(1, i) : squarePos_.at(8, i);
        const Vec2 fileAt = whiteBelow ? squarePos_.at(i, 1) : squarePos_.at(i, 8);
        addChild(drawLabels(rank, "Verdana", {corner.x - gap.rank, rankAt.y}, r * 0.3f), 0,
                 kCoordinateTag);
        addChild(drawLabels(file, "Verdana", {fileAt.x, corner.y - gap.file}, r * 0.3f), 0,
                 kCoordinateTag);
    }
}

// Adds labels without removing old ones, so it is for a board that has none yet; flip() clears
// them itself.
void GameScene::addLetter() { drawCoordinates(playerWhite()); }

// The positions turn first, because the pieces, the coordinates and the check mark are all placed
// from them. whiteAtBottom_ is toggled here, so a caller that has already set it for the final
// view must invert it before the call, as GameInit() does for a black player.
void GameScene::flip() {
    squarePos_.flip();
    updatePosition();
    whiteAtBottom_ = !whiteAtBottom_;
    while (getChildByTag(kCoordinateTag)) removeChildByTag(kCoordinateTag);
    // The highlights still stand at the old screen places, so they are hidden rather than moved.
    hideHighlights();
    drawCoordinates(whiteAtBottom_);
    if (state_) reportCheck(state_->whiteToMove());
}

// A sprite's tag names its board square, not its place on screen, so it stays valid through a turn
// and only the position changes.
void GameScene::updatePosition() {
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            if (board()[file][rank])
                if (Node* sprite = getChildByTag(pieceTag({file, rank})))
                    sprite->setPosition(squarePos_.at(file, rank));
}

// The overlay parks itself and shows this layer again before it calls this. What the
// phase allows decides: a finished game stays finished.
void GameScene::reload() {
    // settingCallBack() switched keys and touch off before showing the overlay; without these two
    // calls the game would not react again.
    setKeypadEnabled(true);
    registerTouch(0, true);

    pieceStyle_ = prefs::pieceStyle();
    boardStyle_ = prefs::boardStyle();
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const int tag = pieceTag({file, rank});
            // Only squares that have a sprite get a new one, with the letter read from the board.
            if (getChildByTag(tag)) {
                removeChildByTag(tag);
                addPieceSprite(board()[file][rank], {file, rank});
            }
            // The loop does not work out the shade: it tries both tags and skips the one that is
            // not there. The new square goes in at order 0, so it stays under the pieces at order
            // 1.
            for (bool light : {false, true}) {
                const int squareTag = (light ? kLightSquareTag : kDarkSquareTag) + tag;
                if (!getChildByTag(squareTag)) continue;
                removeChildByTag(squareTag);
                addChild(drawImage(boardview::squareFrame(light, boardStyle_),
                                   {squarePos_.at(file, rank), {0, 0}}, true),
                         0, squareTag);
            }
        }
    relabel();
    // The clocks were stopped when the settings opened.
    runClockOfSideToMove();
}

// Undo and redo work on move pairs; the board is drawn again from the game.
void GameScene::backStepCallBack(MenuItem*) {
    playEffect("button.wav");
    // The tests run in this order so that undo() changes the game only when the phase allows it;
    // if any of them fails, the pondering data and the picture stay untouched.
    if (!state_ || !state_->allows(game::Control::Undo) || !state_->undo()) return;
    // The guessed reply belonged to the position just left, so it must not be matched against
    // later moves.
    turn_.ponderMove.clear();
    turn_.ponderHit = false;
    afterHistoryStep();
}

void GameScene::nextStepCallBack(MenuItem*) {
    playEffect("button.wav");
    if (!state_ || !state_->allows(game::Control::Redo) || !state_->redo()) return;
    turn_.ponderMove.clear();
    turn_.ponderHit = false;
    afterHistoryStep();
}

// Shared by undo, redo and the start of a puzzle's solution: call it after the state has changed,
// as everything here is read from the new state, which must exist.
void GameScene::afterHistoryStep() {
    // A puzzle's wrong move taken back takes its panel with it.
    removeChildByTag(kPuzzlePanelTag);
    // The sprites are about to be replaced, so a piece picked up before the step can no longer
    // count as selected.
    pieceSelected_ = false;
    removeMarkers();
    hideHighlights();
    redrawPieces();
    updateMoveStr();
    storeGame();
    // A search still running would be working on the position before the step.
    engine->setCmd("stop");
    // Once the first moves are taken back no records are left, and the button goes off; a redo
    // turns it on again.
    if (auto* undo = dynamic_cast<MenuItem*>(stepMenu_->getChildByTag(kUndoTag)))
        undo->setEnabled(!state_->records().empty());
    reportCheck(state_->whiteToMove());
    // If the step leads to a finished game, the result is shown and the turn text is not written
    // over it.
    if (!showResultIfOver()) setStatus(turnText());
}
