// A puzzle along its proven line: the line's defence in place of a search, the wrong
// move's panel with its retry and the solution played out, the correct panel with next and
// play on, and the puzzle's mark.
#include "app/prefs.h"
#include "game/game_scene.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "puzzles/progress.h"
#include "puzzles/puzzle_line.h"

using namespace platform;

namespace {
constexpr char kDefenceTimer[] = "lineDefence";
// The key names the repeating timer: solutionCallBack() starts it under this name and
// playSolutionStep() stops it by the same one.
constexpr char kSolutionTimer[] = "solution";
constexpr float kDefenceDelay = 0.6f;  // seconds before the line's reply, so each move is seen
constexpr float kSolutionStep = 1.0f;  // seconds between the solution's moves
}  // namespace

// Needs state_ already set, so GameInit() calls it only after the position has loaded. Without a
// solution text, or with one that fails, the puzzle still plays, and puzzleWon() then goes by the
// result code instead of the line.
void GameScene::usePuzzleLine() {
    if (setup_.solution.empty()) return;
    std::string why;
    const std::optional<puzzle::Line> line = puzzle::parseLineText(setup_.solution, &why);
    // setPuzzleLine() runs only on a line that parsed, so a set line in the message below means
    // that the state refused it, and an empty one that the text did not parse.
    if (!line || !state_->setPuzzleLine(*line))
        log("puzzle %d of set %d plays without its line: %s", curPuzzleNo, curPuzzleSet,
            line ? "it does not start from the puzzle's position" : why.c_str());
}

// True means that a reply is on its way, not that it is on the board: the move is made when the
// timer fires. False means that the line has no reply to give here.
bool GameScene::playLineDefence() {
    const std::optional<game::CoordMove> defence = state_->lineDefence();
    if (!defence) return false;
    // The callback holds its own copy of the move, since the local one is gone by the time the
    // timer fires.
    scheduleOnce(
        kDefenceTimer,
        [this, move = *defence](float) {
            game::MoveEffect effect;
            // A move the state refuses changes nothing on screen.
            if (!state_->engineMove(move, &effect)) return;
            moveString(effect);
            showResultIfOver();
        },
        kDefenceDelay);
    return true;
}

// Returns false, with nothing shown, in any phase but the two of a judged puzzle move. The panels
// are passed as functions that read their texts when run, so relabel() can build them again in
// another language.
bool GameScene::showPuzzlePanel() {
    const game::Phase phase = state_->phase();
    if (phase == game::Phase::PuzzleWrong) {
        log("puzzle %d of set %d: wrong move", curPuzzleNo, curPuzzleSet);
        puzzle::markMissed(setup_.puzzleNo, setup_.puzzleSet);
        addMessagePanel(kPuzzlePanelTag, [this] {
            return PanelContent{
                text("puzzle_wrong"),
                {{text("puzzle_retry"), [this](MenuItem* m) { retryCallBack(m); }},
                 {text("puzzle_solution"), [this](MenuItem* m) { solutionCallBack(m); }}}};
        });
    } else if (phase == game::Phase::PuzzleSolved) {
        log("puzzle %d of set %d: solved", curPuzzleNo, curPuzzleSet);
        recordSolved();
        addMessagePanel(kPuzzlePanelTag, [this] {
            std::vector<PanelButton> buttons;
            if (hasNextPuzzle())
                buttons.push_back({text("next"), [this](MenuItem* m) { nextCallBack(m); }});
            buttons.push_back({text("puzzle_playon"), [this](MenuItem* m) { playOnCallBack(m); }});
            buttons.push_back({text("back"), [this](MenuItem* m) { backCallBack(m); }});
            return PanelContent{text("puzzle_correct"), std::move(buttons)};
        });
    } else {
        return false;
    }
    setStatus(turnText());
    return true;
}

// The same as undo in PuzzleWrong: the wrong move goes, and the user is to move again.
void GameScene::retryCallBack(MenuItem* sender) { backStepCallBack(sender); }

// If the state gives no moves, the panel stays as it is. Otherwise the board is drawn again from
// the state as beginSolution() left it, before the first move of the solution is played on it.
void GameScene::solutionCallBack(MenuItem*) {
    playEffect("button.wav");
    std::optional<std::vector<game::CoordMove>> moves = state_->beginSolution();
    if (!moves) return;
    removeChildByTag(kPuzzlePanelTag);
    afterHistoryStep();
    setStatus(turnText());
    solutionLeft_ = std::move(*moves);
    schedule(
        kSolutionTimer, [this](float) { playSolutionStep(); }, kSolutionStep);
}

// Each tick plays one move. The end is noticed one tick after the last move, so three moves take
// four ticks, and the final position stands for a step before the result covers it. A refused move
// ends the playing in the same way.
void GameScene::playSolutionStep() {
    game::MoveEffect effect;
    if (solutionLeft_.empty() || !state_->solutionMove(solutionLeft_.front(), &effect)) {
        unschedule(kSolutionTimer);
        solutionLeft_.clear();
        gameResult(game::kUserLoses);
        return;
    }
    solutionLeft_.erase(solutionLeft_.begin());
    moveString(effect);
    setStatus(turnText());
}

void GameScene::playOnCallBack(MenuItem*) {
    playEffect("button.wav");
    if (!state_->playOn()) return;
    removeChildByTag(kPuzzlePanelTag);
    if (stepMenu_) stepMenu_->setEnabled(true);
    setStatus(turnText());
    engineMove();
}

// With a line, only the line decides and the code is ignored; without one, the user's win by the
// result code counts.
bool GameScene::puzzleWon(int code) const {
    if (setup_.mode != game::mode::kPuzzle || !state_) return false;
    return state_->hasPuzzleLine() ? state_->puzzleSolved() : code == game::kUserWins;
}

void GameScene::recordSolved() {
    puzzle::markDone(setup_.puzzleNo, setup_.puzzleSet, state_->hadWrongTry());
}

// The last puzzle's number equals the count: in a set of 40, number 39 has a next puzzle and
// number 40 has none.
bool GameScene::hasNextPuzzle() const {
    return setup_.puzzleNo < prefs::puzzleCount(setup_.puzzleSet, 1000);
}
