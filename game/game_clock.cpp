// The two clocks of a game against the engine, the end of a game and its result panel,
// and the repetition draw.
#include "app/prefs.h"
#include "game/clock.h"
#include "game/game_scene.h"
#include "platform/label.h"
#include "platform/menu.h"
#include "puzzles/progress.h"

using namespace platform;

namespace {
constexpr char kWhiteClock[] = "wsteps";
constexpr char kBlackClock[] = "bsteps";
constexpr float kTick = 1.0f;
}  // namespace

void GameScene::tickClock(int& seconds, int tag, void (*store)(int)) {
    if (seconds < prefs::kMaxClockSeconds) ++seconds;
    if (auto* label = dynamic_cast<Label*>(getChildByTag(tag)))
        label->setString(game::clockText(seconds));
    store(seconds);
    prefs::flush();
}

void GameScene::wsteps(float) { tickClock(whiteTime, kWhiteClockTag, prefs::setWhiteTime); }
void GameScene::bsteps(float) { tickClock(blackTime, kBlackClockTag, prefs::setBlackTime); }

void GameScene::runClockOfSideToMove() {
    stopClocks();
    if (whiteToMove)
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

bool GameScene::checkDraw() const { return game::isRepetition(engineMoves); }

void GameScene::gameResult(int code) {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    resultCode = code;
    playEffect("win.wav");
    reloadTexts();
    auto panel = drawImage("tsk.png", {{0.5f * W, 0.6f * H}, {0, 0}}, true);
    Node* picture = panel.get();
    addChild(panel, 2, kResultTag);
    picture->setScale(1.2f * s);
    const Size P = picture->contentSize();

    std::string message;
    if (code == 0)
        message = text("draw");
    else
        message = text(playerWhite ? "white" : "black") + " " + text(code == 1 ? "win" : "lose");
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
    if (setup.mode == 2 && setup.puzzleNo < prefs::puzzleCount(setup.puzzleSet, 1000)) {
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

    if (stepMenu) stepMenu->setEnabled(false);
    // Nobody thinks or is to move any more.
    setStatus("");
    unscheduleAllTimers();
    unregisterTouch();
    engineBusy = false;

    if (setup.mode == 2) {
        puzzle::markDone(setup.puzzleNo, setup.puzzleSet);
    } else {
        // The next game against the engine starts afresh; a puzzle's end leaves the stored
        // game alone, so a user who solves puzzles between moves loses nothing.
        prefs::setSavedMoveList("");
        prefs::setStartColor(2);
    }
}
