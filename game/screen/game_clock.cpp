// The two clocks of a game against the engine, the end of a game and its result panel,
// and the repetition draw.
#include "app/prefs.h"
#include "game/clock.h"
#include "game/game_scene.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "puzzles/progress.h"

using namespace platform;

namespace {
constexpr char kWhiteClock[] = "wsteps";
constexpr char kBlackClock[] = "bsteps";
constexpr float kTick = 1.0f;
}  // namespace

void GameScene::tickClock(bool white) {
    if (!state_) return;
    if (state_->clock(white) < prefs::kMaxClockSeconds) state_->addSecond(white);
    const int seconds = state_->clock(white);
    if (auto* label = dynamic_cast<Label*>(getChildByTag(white ? kWhiteClockTag : kBlackClockTag)))
        label->setString(game::clockText(seconds));
    (white ? prefs::setWhiteTime : prefs::setBlackTime)(seconds);
    prefs::flush();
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

bool GameScene::checkDraw() const { return game::isRepetition(engineMoves()); }

void GameScene::gameResult(int code) {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    if (state_) state_->finish(static_cast<game::Result>(code));
    log("result %d", code);
    playEffect("win.wav");
    reloadTexts();
    auto panel = drawImage("tsk.png", {{0.5f * W, 0.6f * H}, {0, 0}}, true);
    Node* picture = panel.get();
    addChild(panel, 2, kResultTag);
    picture->setScale(1.2f * s);
    const Size P = picture->contentSize();

    std::string message;
    if (code == game::kDraw)
        message = text("draw");
    else
        message = text(playerWhite() ? "white" : "black") + " " +
                  text(code == game::kUserWins ? "win" : "lose");
    auto label = drawLabels(message, "Verdana", {0.5f * P.width, 0.75f * P.height}, r * 0.5f / s);
    label->setColor({0, 0, 0});
    picture->addChild(label, 1);

    auto menu = Menu::create();
    menu->setPosition({0, 0});
    const float y = 0.3f * P.height;
    MenuItemPtr restart = makePanelButton(text("restart"), {0.7f * P.width, y},
                                          [this](MenuItem* m) { restartCallBack(m); });
    MenuItemPtr back = makePanelButton(text("back"), {0.3f * P.width, y},
                                       [this](MenuItem* m) { backCallBack(m); });
    // A puzzle that is not its set's last one offers the next: three buttons in a row
    // with even gaps, so that the outer ones stay clear of the panel's frame.
    if (setup_.mode == game::mode::kPuzzle &&
        setup_.puzzleNo < prefs::puzzleCount(setup_.puzzleSet, 1000)) {
        const float button = restart->boundingBox().size.width;
        const float gap = (P.width - 3 * button) / 4;
        menu->addChild(makePanelButton(text("next"), {gap + button / 2, y},
                                       [this](MenuItem* m) { nextCallBack(m); }));
        restart->setPosition({0.5f * P.width, y});
        back->setPosition({P.width - gap - button / 2, y});
    }
    menu->addChild(back);
    menu->addChild(restart);
    addRecordButtons(*menu, picture, 0.12f * P.height);
    picture->addChild(menu, 1);

    if (stepMenu_) stepMenu_->setEnabled(false);
    if (Node* promotion = getChildByTag(kPromotionTag)) promotion->setVisible(false);
    while (getChildByTag(kPromotionTag)) removeChildByTag(kPromotionTag);
    // Nobody thinks or is to move any more; the phase keeps the board still.
    setStatus("");
    unscheduleAllTimers();

    if (setup_.mode == game::mode::kPuzzle) {
        puzzle::markDone(setup_.puzzleNo, setup_.puzzleSet);
    } else if (setup_.mode == game::mode::kEngine) {
        // The next game against the engine starts afresh. A puzzle's or an edited game's
        // end leaves the engine game alone.
        prefs::setSavedMoveList("");
        prefs::setStartColor(game::kNewAsWhite);
    }
}
