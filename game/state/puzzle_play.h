#pragma once

#include <string>
#include <vector>

#include "puzzles/puzzle_line.h"

// How a game played from a puzzle's position stands against the puzzle's proven line. The
// verdict is a function of the moves played, so undo and redo need nothing else.
namespace game {

struct PuzzleStanding {
    enum class State {
        Solving,  // the solution is not complete yet, and no move was wrong
        Solved,   // the line played through, or a mate as fast
        Wrong,    // a solver's move the line does not accept
        NoLine,   // no line, or one the rules refuse at its position or a step: no judge
    };
    State state = State::NoLine;
    // Solved: the plies of the solution; Wrong: the place of the wrong move.
    size_t at = 0;
    // Solving with the defence to move on the line: the line's reply. Empty when the solver
    // is to move, and after a solver's move the line accepts as mating as fast (the line's
    // own defence does not answer it, so the engine defends).
    std::string defence;
};

// The standing after `moves` (coordinate moves from the line's position). A solver's move is
// right when puzzle::isRightMove accepts it on the line, and always when it mates at once.
// Off the line (after a move that mates as fast), a solver's move is right when it mates at
// once, or for now while solver's moves are left within the line's length; the last one
// must mate. A line that ends on a defence is solved when that defence is played. Moves
// after Solved or Wrong are play on and change nothing; a move the rules refuse is wrong.
PuzzleStanding puzzleStanding(const puzzle::Line& line, const std::vector<std::string>& moves);

// How to show the solution after a wrong move at `wrongAt`: take back `takeBack` plies, then
// play `moves`. From the wrong move's place when every move before it followed the line,
// from the puzzle's position otherwise.
struct SolutionReplay {
    size_t takeBack = 0;
    std::vector<std::string> moves;
};
SolutionReplay solutionReplay(const puzzle::Line& line, const std::vector<std::string>& played,
                              size_t wrongAt);

}  // namespace game
