// The line a puzzle's file carries, the one the player plays out: a mate to its end, with the
// solver's other moves that mate as fast, and a tactic up to where its material is won.
#pragma once

#include <optional>

#include "puzzles/puzzle_line.h"
#include "tools/puzzlegen/mate_prover.h"
#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

// A mate's solver may also play, where a mate of two or three moves is left, any move the
// exact mate search proves as fast, and in a basic ending any move of the table's best
// play; with one move left any mate is right and the reader finds it. A tactic's line ends
// on the first solver's move from which the material never falls below what the line wins
// (a minor piece at most, as the win sets count it) and whose part of the line still shows
// the set's theme; its key alone when the line wins no material. Nothing when the stored
// solution is not legal. The prover's answers are exact, so one prover may serve every
// puzzle (its table speeds the later ones); a move it cannot decide is not listed.
std::optional<puzzle::Line> playedLine(const Puzzle& p, MateProver& prover);
// The same moves without the mates' other moves: what the player passes through (the
// position alone when the stored solution is not legal).
puzzle::Line playedMoves(const Puzzle& p);

}  // namespace puzzlegen
