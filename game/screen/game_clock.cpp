// The two clocks of a game against the engine, the end of a game and its result panel,
// and the message panels a game shows.
#include "app/prefs.h"
#include "game/clock.h"
#include "game/game_scene.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/menu.h"

using namespace platform;

namespace {
constexpr char kWhiteClock[] = "wsteps";
constexpr char kBlackClock[] = "bsteps";
constexpr float kTick = 1.0f;
// The result panel's rows, in shares of its height: the record row under the panel's own,
// and the lift of both.
constexpr float kRecordRow = 0.12f, kTwoRowLift = 0.08f;
}  // namespace

void GameScene::tickClock(bool white) {
    if (!state_) return;
    if (state_->clock(white) < prefs::kMaxClockSeconds) state_->addSecond(white);
    showClock(white);
    (white ? prefs::setWhiteTime : prefs::setBlackTime)(state_->clock(white));
    prefs::flush();
}

void GameScene::showClock(bool white) {
    if (!state_) return;
    if (auto* label = dynamic_cast<Label*>(getChildByTag(white ? kWhiteClockTag : kBlackClockTag)))
        label->setString(game::clockText(state_->clock(white)));
}

void GameScene::wsteps(float) { tickClock(true); }
void GameScene::bsteps(float) { tickClock(false); }

void GameScene::runClockOfSideToMove() {
    stopClocks();
    if (!state_ || setup_.mode != game::mode::kEngine || !game::inPlay(state_->phase())) return;
    if (state_->whiteToMove())
        schedule(
            kWhiteClock, [this](float dt) { wsteps(dt); }, kTick);
    else
        schedule(
            kBlackClock, [this](float dt) { bsteps(dt); }, kTick);
}

void GameScene::stopClocks() {
    unschedule(kWhiteClock);
    unschedule(kBlackClock);
}

Menu* GameScene::addMessagePanel(int tag, PanelRecipe recipe) {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    reloadTexts();
    auto [message, buttons] = recipe();
    panelRecipes_[tag] = std::move(recipe);
    auto panel = drawImage("tsk.png", {{0.5f * W, 0.6f * H}, {0, 0}}, true);
    Node* picture = panel.get();
    addChild(panel, 2, tag);
    picture->setScale(1.2f * s);
    const Size P = picture->contentSize();
    auto label = drawLabels(message, "Verdana", {0.5f * P.width, 0.75f * P.height}, r * 0.5f / s);
    label->setColor({0, 0, 0});
    fitWidth(*label, 0.9f * P.width);
    picture->addChild(label, 1);

    auto menu = Menu::create();
    menu->setPosition({0, 0});
    const float y = 0.3f * P.height;
    std::vector<MenuItemPtr> items;
    for (PanelButton& b : buttons)
        items.push_back(makePanelButton(b.caption, {0.5f * P.width, y}, std::move(b.callback)));
    // One button in the middle, two at 0.3 and 0.7, three in a row with even gaps so that
    // the outer ones stay clear of the panel's frame.
    if (items.size() == 2) {
        items[0]->setPosition({0.3f * P.width, y});
        items[1]->setPosition({0.7f * P.width, y});
    } else if (items.size() == 3) {
        const float button = items[0]->boundingBox().size.width;
        const float gap = (P.width - 3 * button) / 4;
        for (size_t i = 0; i < 3; ++i)
            items[i]->setPosition({gap + button / 2 + static_cast<float>(i) * (gap + button), y});
    }
    for (MenuItemPtr& item : items) menu->addChild(std::move(item));
    Menu* buttonRow = menu.get();
    picture->addChild(menu, 1);
    return buttonRow;
}

void GameScene::addResultPanel(PanelRecipe recipe) {
    Menu* row = addMessagePanel(kResultTag, std::move(recipe));
    // Two rows of buttons: both lifted, so that the lower keeps clear of the frame.
    const float panelHeight = row->parent()->contentSize().height;
    row->setPosition({0, kTwoRowLift * panelHeight});
    addRecordButtons(*row, row->parent(), kRecordRow * panelHeight);
}

void GameScene::gameResult(int code) {
    // A puzzle is solved by the move that ends its line; a result after play on is the
    // game's own, and a solution played out solves nothing.
    const bool shown = state_ && state_->phase() == game::Phase::ShowingSolution;
    const bool solved = !shown && puzzleWon(code) && !state_->playingOn();
    if (state_) state_->finish(static_cast<game::Result>(code));
    log("result %d", code);
    playEffect("win.wav");
    reloadTexts();
    removeChildByTag(kPuzzlePanelTag);
    addResultPanel([this, code, solved, shown] {
        std::string message;
        if (solved)
            message = text("puzzle_correct");
        else if (shown)
            message = text("puzzle_shown");
        else if (code == game::kDraw)
            message = text("draw");
        else
            message = text(playerWhite() ? "white" : "black") + " " +
                      text(code == game::kUserWins ? "win" : "lose");
        auto restart = [this](MenuItem* m) { restartCallBack(m); };
        auto back = [this](MenuItem* m) { backCallBack(m); };
        // A puzzle that is not its set's last one offers the next.
        if (setup_.mode == game::mode::kPuzzle && hasNextPuzzle())
            return PanelContent{message,
                                {{text("next"), [this](MenuItem* m) { nextCallBack(m); }},
                                 {text("restart"), restart},
                                 {text("back"), back}}};
        return PanelContent{message, {{text("back"), back}, {text("restart"), restart}}};
    });

    if (stepMenu_) stepMenu_->setEnabled(false);
    if (Node* promotion = getChildByTag(kPromotionTag)) promotion->setVisible(false);
    while (getChildByTag(kPromotionTag)) removeChildByTag(kPromotionTag);
    // Nobody thinks or is to move any more; the phase keeps the board still.
    setStatus("");
    unscheduleAllTimers();

    if (solved) {
        recordSolved();
    } else if (setup_.mode == game::mode::kEngine) {
        // The next game against the engine starts afresh. A puzzle's or an edited game's
        // end leaves the engine game alone.
        prefs::setSavedMoveList("");
        prefs::setSavedMoves("");
        prefs::setStartColor(game::kNewAsWhite);
    }
}
