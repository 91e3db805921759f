#include "game/state/controls.h"

namespace game {

namespace {
constexpr int kPhases = 10, kControls = 10;
// Rows by Phase, columns by Control: Board Undo Redo Flip Hint SwitchSides NewGame
// Settings Leave Record.
constexpr bool kTable[kPhases][kControls] = {
    /* ChoosingColour   */ {true, false, false, false, false, false, false, false, true, false},
    /* UserToMove       */ {true, true, true, true, true, true, true, true, true, true},
    /* PromotionPending */ {false, false, false, false, false, false, false, false, true, false},
    /* EngineThinking   */ {false, false, false, false, false, false, false, false, true, false},
    /* HintSearching    */ {false, false, false, false, false, false, false, false, true, false},
    /* ResultShown      */ {false, false, false, false, false, false, true, true, true, true},
    /* PuzzleWrong      */ {false, true, false, true, false, false, true, true, true, false},
    /* ShowingSolution  */ {false, false, false, false, false, false, false, false, true, false},
    /* PuzzleSolved     */ {false, false, false, true, false, false, true, true, true, true},
    // A touch beside the question's panel keeps the game.
    /* ConfirmingNewGame*/ {true, false, false, false, false, false, false, false, true, false},
};
}  // namespace

bool allows(Phase phase, Control control) {
    return kTable[static_cast<int>(phase)][static_cast<int>(control)];
}

bool inPlay(Phase phase) {
    return phase != Phase::ChoosingColour && phase != Phase::ResultShown &&
           phase != Phase::ShowingSolution && phase != Phase::PuzzleSolved &&
           phase != Phase::ConfirmingNewGame;
}

}  // namespace game
