// How a game screen comes into being (a game against the engine, resumed or new; a
// puzzle; an edited position), the colour-choice panel and the navigation buttons.
#include "app/keys.h"
#include "app/main_menu.h"
#include "app/prefs.h"
#include "editor/edit_board.h"
#include "engine/engine_helper.h"
#include "game/game_scene.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/transition.h"
#include "puzzles/choose_scene.h"

using namespace platform;

namespace {
constexpr float kPuzzleRestartFade = 1.5f;  // seconds of the tiles falling
}  // namespace

ScenePtr GameScene::scene(ChessBoard board) {
    auto scene = Scene::create();
    auto layer = std::make_shared<GameScene>();
    layer->GameInit(std::move(board));
    scene->addChild(layer, 0, kLayerTag);
    layer->addSettingOverlay();
    return scene;
}

ScenePtr GameScene::scene() {
    auto scene = Scene::create();
    auto layer = std::make_shared<GameScene>();
    scene->addChild(layer, 0, kLayerTag);
    layer->ComGameInit();
    return scene;
}

void GameScene::resetPlay() {
    plyCount = 0;
    moveNumber = 1;
    thinkPolls = 0;
    pieceSelected = engineBusy = colourPanelOpen = false;
    resultCode = -1;
}

bool GameScene::loadPosition(const std::string& fen) {
    addBg();
    if (StringJX(fen)) return true;
    log("position rejected, no game: %s", fen.c_str());
    return false;
}

void GameScene::GameInit(ChessBoard board) {
    setup = std::move(board);
    curPuzzleNo = setup.puzzleNo;
    curPuzzleSet = setup.puzzleSet;
    resetPlay();
    pieceStyle = prefs::pieceStyle();
    engine = EngineHelper::GetInstance();
    engine->setCmd("stop");
    if (!CSLayer::init()) return;
    registerTouch(0, true);
    if (!loadPosition(setup.fen)) {
        // No board to play on and no engine to wait for: a word, and home leads back.
        auto message =
            drawLabels(text("puzzle_missing"), "Verdana",
                       {winSize.width / 2, (squarePos.at(4, 4).y + squarePos.at(5, 5).y) / 2},
                       resScale * 0.4f);
        message->setColor({0, 0, 0});
        addChild(message, 2, kStatusTag);
        return;
    }

    if (setup.mode == 3) {
        whiteAtBottom = true;
        playerWhite = setup.colour == "white";
        if (playerWhite) {
            addLetter();
        } else {
            // Drawn as for white, then turned with the board.
            drawCoordinates(true);
            flip();
        }
        whiteToMove = setup.fenWhiteToMove;
        if (!whiteToMove) {
            moveListText = "1....";
            showMoveList();
        }
        if (setup.fenWhiteToMove != playerWhite) {
            ponderHit = false;
            if (playerWhite ? checkW() : checkB())
                gameResult(2);
            else
                engineMove();
        }
        return;
    }
    if (playerWhite) {
        addLetter();
    } else {
        moveListText = "1....";
        whiteAtBottom = !whiteAtBottom;
        flip();
        showMoveList();
    }
    playEffect("game_start.mp3");
}

void GameScene::ComGameInit() {
    setup.mode = 1;
    setup.puzzleNo = setup.puzzleSet = 0;
    resetPlay();
    const std::string saved = prefs::savedGame();
    whiteTime = prefs::whiteTime();
    blackTime = prefs::blackTime();
    pieceStyle = prefs::pieceStyle();
    moveListText = moveListPrefix = prefs::savedMoveList();
    engine = EngineHelper::GetInstance();
    engine->setCmd("stop");
    if (CSLayer::init()) {
        registerTouch(0, true);
        startEngineGame(saved, prefs::startColor());
        playEffect("game_start.mp3");
        runClockOfSideToMove();
    }
    addSettingOverlay();
}

void GameScene::startEngineGame(const std::string& saved, int startColor) {
    setup.fen = saved;
    if (startColor == 1 || startColor == 2) {
        setup.fen = kStartFen;
        whiteTime = blackTime = 0;
        loadPosition(setup.fen);
        if (startColor == 1) {
            addLetter();
            flip();
            playerWhite = false;
            ponderHit = false;
            whiteToMove = true;
            engineMove();
        } else {
            playerWhite = whiteToMove = true;
            addLetter();
            prefs::setStartColor(0);
        }
        // The new game takes the stored one's place at once, so that an app ended before
        // the engine's first answer comes back to this game, not to the one before. As
        // black nothing is played yet: it stays a new game until the engine's first move
        // is stored.
        prefs::setWhiteTime(0);
        prefs::setBlackTime(0);
        storeGame(setup.fen);
        return;
    }
    if (!game::readFen(setup.fen)) {
        // A stored game that cannot be read gives way to a new one.
        log("stored game rejected, new game: %s", setup.fen.c_str());
        setup.fen = kStartFen;
        whiteTime = blackTime = 0;
        moveListText = moveListPrefix = "";
    }
    loadPosition(setup.fen);
    wsteps(0);
    bsteps(0);
    if (playerWhite) {
        addLetter();
    } else {
        whiteAtBottom = !whiteAtBottom;
        flip();
    }
}

// The panel holds the game: the buttons under it take no touch while it shows, so a tap
// on one reaches the board's handler, which closes the panel.
void GameScene::comStart() {
    colourPanelOpen = true;
    if (Node* panel = getChildByTag(kColourPanelTag)) panel->setVisible(true);
    if (navMenu) navMenu->setEnabled(false);
    if (stepMenu) {
        stepMenuEnabledUnderPanel = stepMenu->isEnabled();
        stepMenu->setEnabled(false);
    }
}

void GameScene::backStart() {
    colourPanelOpen = false;
    if (Node* panel = getChildByTag(kColourPanelTag)) panel->setVisible(false);
    if (navMenu) navMenu->setEnabled(true);
    if (stepMenu) stepMenu->setEnabled(stepMenuEnabledUnderPanel);
    runClockOfSideToMove();
}

void GameScene::startNewGame(int startColor) {
    prefs::setSavedMoveList("");
    if (Node* panel = getChildByTag(kColourPanelTag)) panel->setVisible(false);
    prefs::setStartColor(startColor);
    prefs::flush();
    Director::shared().replaceScene(GameScene::scene());
}

void GameScene::whiteStartCallBack(MenuItem*) { startNewGame(2); }
void GameScene::blackStartCallBack(MenuItem*) { startNewGame(1); }

void GameScene::backCallBack(MenuItem*) {
    // A wait for an engine that cannot run never ends: the user may always leave it.
    if (engineBusy && engine->hasEngine()) return;
    playEffect("button.wav");
    // A puzzle leads back to the list of its set.
    if (setup.mode == 2)
        Director::shared().replaceScene(ChooseScene::scene(curPuzzleSet));
    else
        Director::shared().replaceScene(Main::scene());
}

void GameScene::nextCallBack(MenuItem*) {
    playEffect("button.wav");
    Director::shared().replaceScene(
        GameScene::scene(ChooseScene::GetAnswer(setup.puzzleNo + 1, setup.puzzleSet)));
}

void GameScene::restartCallBack(MenuItem*) {
    playEffect("button.wav");
    // A puzzle never stores its position, so its restart leaves the stored game alone.
    if (setup.puzzleNo == 0) prefs::setSavedGame(kStartFen);
    if (engineBusy) return;
    if (setup.mode == 1) {
        removeChildByTag(kResultTag);
        comStart();
        stopClocks();
    } else if (setup.mode == 2) {
        Director::shared().replaceScene(TransitionFadeDown::create(
            kPuzzleRestartFade,
            GameScene::scene(ChooseScene::GetAnswer(curPuzzleNo, curPuzzleSet))));
    } else if (setup.mode == 3) {
        engine->setCmd("stop");
        Director::shared().replaceScene(EditBoard::scene());
    }
}

void GameScene::flipCallBack(MenuItem*) {
    if (!engineBusy) flip();
}

void GameScene::keyBackClicked() { backCallBack(nullptr); }
void GameScene::keyMenuClicked() { settingCallBack(nullptr); }

// Built from a copy of this game's record, the overlay waits parked with its touch and
// keys off.
void GameScene::addSettingOverlay() {
    auto overlay = Setting::create(setup);
    if (!overlay) return;
    if (Node* scene = parent()) scene->addChild(overlay, 1, kSettingTag);
}

void GameScene::settingCallBack(MenuItem*) {
    playEffect("button.wav");
    if (engineBusy) return;
    auto* overlay =
        parent() ? dynamic_cast<Setting*>(parent()->getChildByTag(kSettingTag)) : nullptr;
    if (!overlay) return;
    stopClocks();
    unregisterTouch();
    setKeypadEnabled(false);
    // Over the game, which it hides until it hands back through reload().
    overlay->present();
}
