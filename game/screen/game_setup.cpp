// How a game screen comes into being (a game against the engine, resumed or new; a
// puzzle; an edited position), the colour-choice panel and the navigation buttons.
#include "app/keys.h"
#include "app/prefs.h"
#include "app/screens.h"
#include "engine/engine_helper.h"
#include "game/game_scene.h"
#include "game/notation.h"
#include "game/state/older_list.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/transition.h"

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

bool GameScene::loadPosition(const std::string& fen, bool) {
    addBg();
    if (StringJX(fen)) return true;
    log("position rejected, no game: %s", fen.c_str());
    return false;
}

void GameScene::GameInit(ChessBoard board) {
    setup_ = std::move(board);
    curPuzzleNo = setup_.puzzleNo;
    curPuzzleSet = setup_.puzzleSet;
    pieceStyle_ = prefs::pieceStyle();
    engine = EngineHelper::GetInstance();
    engine->setCmd("stop");
    if (!CSLayer::init()) return;
    registerTouch(0, true);
    if (!loadPosition(setup_.fen, true)) {
        // No board to play on and no engine to wait for: a word, and home leads back.
        auto message =
            drawLabels(text("puzzle_missing"), "Verdana",
                       {winSize.width / 2, (squarePos_.at(4, 4).y + squarePos_.at(5, 5).y) / 2},
                       resScale * 0.4f);
        message->setColor({0, 0, 0});
        addChild(message, 2, kStatusTag);
        return;
    }
    if (setup_.mode == game::mode::kPuzzle) usePuzzleLine();
    if (setup_.mode == game::mode::kEdited) {
        whiteAtBottom_ = true;
        if (playerWhite()) {
            addLetter();
        } else {
            // Drawn as for white, then turned with the board.
            drawCoordinates(true);
            flip();
        }
        // The rules library refuses a position whose side not to move is in check, so the
        // engine opens only a game it can play.
        if (!showResultIfOver() && !state_->userToMove()) engineMove();
        return;
    }
    if (playerWhite()) {
        addLetter();
    } else {
        whiteAtBottom_ = !whiteAtBottom_;
        flip();
    }
    playEffect("game_start.mp3");
    showResultIfOver();
}

void GameScene::ComGameInit() {
    setup_.mode = game::mode::kEngine;
    setup_.puzzleNo = setup_.puzzleSet = 0;
    const std::string saved = prefs::savedGame();
    pieceStyle_ = prefs::pieceStyle();
    moveListPrefix = prefs::savedMoveList();
    if (moveListPrefix.size() > game::kMoveListCap) {
        log("stored move list of %zu characters cut to its last %zu", moveListPrefix.size(),
            game::kMoveListCap);
        moveListPrefix = game::moveListTail(moveListPrefix);
    }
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
    if (startColor == game::kNewAsBlack || startColor == game::kNewAsWhite) {
        moveListPrefix.clear();
        loadPosition(kStartFen, true);
        if (startColor == game::kNewAsBlack) {
            state_->switchSides();
            addLetter();
            flip();
            engineMove();
        } else {
            addLetter();
            prefs::setStartColor(game::kResume);
        }
        // The new game takes the stored one's place at once, so that an app ended before
        // the engine's first answer comes back to this game, not to the one before. As
        // black nothing is played yet: it stays a new game until the engine's first move
        // is stored.
        prefs::setWhiteTime(0);
        prefs::setBlackTime(0);
        prefs::setSavedMoveList("");
        prefs::setSavedMoves("");
        prefs::setSavedGame(kStartFen);
        prefs::flush();
        return;
    }
    std::string why;
    if (!game::GameState::begin(saved, std::nullopt, &why)) {
        // A stored game that cannot be played gives way to a new one.
        log("stored game rejected, new game: %s: %s", saved.c_str(), why.c_str());
        moveListPrefix.clear();
        loadPosition(kStartFen, true);
    } else {
        loadPosition(saved, true);
        resumeStoredMoves(saved);
        state_->setClocks(prefs::whiteTime(), prefs::blackTime());
    }
    updateMoveStr();
    // The clocks show what they hold; they count on from the first tick.
    showClock(true);
    showClock(false);
    if (playerWhite()) {
        addLetter();
    } else {
        whiteAtBottom_ = !whiteAtBottom_;
        flip();
    }
    showLastMove();
    showResultIfOver();
}

// With its moves stored beside it, the game is played again from the start, so that undo
// and the last move's highlight work as in a game never left. An older build stored only
// its move list, which names them. Without either (or when they do not lead to the stored
// position) it goes on from the position, its stored list shown.
void GameScene::resumeStoredMoves(const std::string& saved) {
    std::optional<game::GameState> replayed;
    std::string why;
    if (const std::string moves = prefs::savedMoves(); !moves.empty()) {
        replayed = game::GameState::resume(kStartFen, moves, saved, &why);
        if (!replayed) log("stored moves not used: %s", why.c_str());
    }
    if (!replayed && !moveListPrefix.empty()) {
        replayed = game::resumeFromList(moveListPrefix, saved, &why);
        if (!replayed) log("stored move list not read as moves: %s", why.c_str());
    }
    if (!replayed) return;
    state_ = std::move(replayed);
    moveListPrefix.clear();
}

void GameScene::showLastMove() {
    if (!state_ || state_->records().empty()) return;
    const game::CoordMove& last = state_->records().back().move;
    markSquares(squarePos_.at(last.from), squarePos_.at(last.to));
    if (auto* undo = dynamic_cast<MenuItem*>(stepMenu_->getChildByTag(kUndoTag)))
        undo->setEnabled(true);
}

bool GameScene::showResultIfOver() {
    if (!state_) return false;
    if (state_->phase() == game::Phase::ResultShown) {
        if (!getChildByTag(kResultTag)) gameResult(state_->result().value_or(game::kDraw));
        return true;
    }
    // A puzzle's wrong move that ends the game (a stalemate) waits to be taken back.
    const game::Phase phase = state_->phase();
    if (phase == game::Phase::PuzzleWrong || phase == game::Phase::ShowingSolution ||
        phase == game::Phase::PuzzleSolved)
        return false;
    if (auto end = state_->endByRules()) {
        gameResult(*end);
        return true;
    }
    return false;
}

// The panel holds the game: the buttons under it take no touch while it shows, so a tap
// on one reaches the board's handler, which closes the panel. The old game stands until a
// colour is chosen.
void GameScene::comStart() {
    if (!state_ || !state_->openColourChoice()) return;
    stopClocks();
    if (Node* panel = getChildByTag(kColourPanelTag)) panel->setVisible(true);
    if (navMenu) navMenu->setEnabled(false);
    if (stepMenu_) stepMenu_->setEnabled(false);
}

void GameScene::backStart() {
    if (!state_ || state_->phase() != game::Phase::ChoosingColour) return;
    state_->closeColourChoice();
    if (Node* panel = getChildByTag(kColourPanelTag)) panel->setVisible(false);
    if (navMenu) navMenu->setEnabled(true);
    if (stepMenu_) stepMenu_->setEnabled(state_->phase() != game::Phase::ResultShown);
    if (state_->phase() == game::Phase::ResultShown) {
        if (Node* result = getChildByTag(kResultTag)) result->setVisible(true);
    } else {
        runClockOfSideToMove();
    }
}

void GameScene::startNewGame(int startColor) {
    if (Node* panel = getChildByTag(kColourPanelTag)) panel->setVisible(false);
    prefs::setStartColor(startColor);
    prefs::flush();
    Director::shared().replaceScene(GameScene::scene());
}

void GameScene::whiteStartCallBack(MenuItem*) { startNewGame(game::kNewAsWhite); }
void GameScene::blackStartCallBack(MenuItem*) { startNewGame(game::kNewAsBlack); }

// Leaving always works: a search still running is stopped, and the stored game is the one
// before the engine's turn, with the user to move.
void GameScene::backCallBack(MenuItem*) {
    playEffect("button.wav");
    stopClocks();
    unscheduleAllTimers();
    if (engineBusy()) engine->setCmd("stop");
    // A puzzle leads back to the list of its set.
    if (setup_.mode == game::mode::kPuzzle)
        Director::shared().replaceScene(screens::chooser(curPuzzleSet));
    else
        Director::shared().replaceScene(screens::mainMenu());
}

void GameScene::nextCallBack(MenuItem*) {
    playEffect("button.wav");
    Director::shared().replaceScene(screens::puzzle(setup_.puzzleNo + 1, setup_.puzzleSet));
}

void GameScene::restartCallBack(MenuItem*) {
    playEffect("button.wav");
    if (state_ && !state_->allows(game::Control::NewGame)) return;
    if (state_ && state_->openNewGameQuestion()) {
        askNewGame();
        return;
    }
    restartNow();
}

// The question holds the game as the colour panel does: the buttons under it take no
// touch, and a touch beside it is a "no".
void GameScene::askNewGame() {
    stopClocks();
    removeMarkers();
    if (navMenu) navMenu->setEnabled(false);
    if (stepMenu_) stepMenu_->setEnabled(false);
    addMessagePanel(kQuestionTag, [this] {
        return PanelContent{text("newgame_ask"),
                            {{text("newgame_yes"), [this](MenuItem*) { newGameAnswer(true); }},
                             {text("newgame_no"), [this](MenuItem*) { newGameAnswer(false); }}}};
    });
}

void GameScene::newGameAnswer(bool yes) {
    if (!state_ || state_->phase() != game::Phase::ConfirmingNewGame) return;
    playEffect("button.wav");
    removeChildByTag(kQuestionTag);
    state_->closeNewGameQuestion();
    if (navMenu) navMenu->setEnabled(true);
    if (stepMenu_) stepMenu_->setEnabled(true);
    if (yes)
        restartNow();
    else
        runClockOfSideToMove();
}

void GameScene::restartNow() {
    if (setup_.mode == game::mode::kEngine) {
        if (Node* result = getChildByTag(kResultTag)) result->setVisible(false);
        comStart();
    } else if (setup_.mode == game::mode::kPuzzle) {
        Director::shared().replaceScene(TransitionFadeDown::create(
            kPuzzleRestartFade, screens::puzzle(curPuzzleNo, curPuzzleSet)));
    } else if (setup_.mode == game::mode::kEdited) {
        engine->setCmd("stop");
        Director::shared().replaceScene(screens::editor());
    }
}

void GameScene::flipCallBack(MenuItem*) {
    if (state_ && state_->allows(game::Control::Flip)) flip();
}

void GameScene::keyBackClicked() { backCallBack(nullptr); }
void GameScene::keyMenuClicked() { settingCallBack(nullptr); }

// Built from a copy of this game's record, the overlay waits parked with its touch and
// keys off.
void GameScene::addSettingOverlay() {
    auto overlay = screens::settingsOverlay(setup_);
    if (!overlay) return;
    if (Node* scene = parent()) scene->addChild(overlay, 1, kSettingTag);
}

void GameScene::settingCallBack(MenuItem*) {
    playEffect("button.wav");
    if (state_ && !state_->allows(game::Control::Settings)) return;
    auto* overlay =
        parent() ? dynamic_cast<SettingOverlay*>(parent()->getChildByTag(kSettingTag)) : nullptr;
    if (!overlay) return;
    stopClocks();
    unregisterTouch();
    setKeypadEnabled(false);
    // Over the game, which it hides until it hands back through reload().
    overlay->present();
}

bool GameScene::engineBusy() const {
    return state_ && (state_->phase() == game::Phase::EngineThinking ||
                      state_->phase() == game::Phase::HintSearching);
}

bool GameScene::colourPanelOpen() const {
    return state_ && state_->phase() == game::Phase::ChoosingColour;
}
