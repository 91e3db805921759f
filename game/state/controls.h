#pragma once

// What each control of the game screen may do in each phase of a game: one table that
// every handler asks first, so that a new panel is one new phase.
namespace game {

enum class Phase {
    ChoosingColour,  // the colour panel of a new game is up; the old game stands
    UserToMove,
    PromotionPending,  // a pawn waits on its last rank for the panel's choice
    EngineThinking,
    HintSearching,
    ResultShown,
    PuzzleWrong,        // a puzzle's wrong move stands: take it back, or see the solution
    ShowingSolution,    // the puzzle's line plays itself out on the board
    PuzzleSolved,       // the line is done: the next puzzle, or play on against the engine
    ConfirmingNewGame,  // "+" asks before it ends a game with moves played
};

enum class Control {
    BoardTouch,
    Undo,
    Redo,
    Flip,
    Hint,
    SwitchSides,
    NewGame,
    Settings,  // the settings button and the menu key
    Leave,     // home and the back key
    Record,    // the game as PGN, and its review
};

// Home and the back key are live in every phase; a result leaves only new game, settings
// and leaving; a panel holds everything below it. A wrong puzzle move leaves undo (which
// takes it back), flip, new game (the puzzle again), settings and leaving.
bool allows(Phase phase, Control control);

// Whether a clock may run: only while the game is in play.
bool inPlay(Phase phase);

}  // namespace game
