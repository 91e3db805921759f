// From accepted puzzles to the set files: each set ordered from easier to harder, one FEN a
// line in "mate%d.txt".
#pragma once

#include <string>
#include <vector>

#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

// Easier first: a mate by its length, then the depth from which the engine kept the first
// move, then the solution's length in moves; a tactic by that depth, then the solution's
// length. Ties keep the order of the position's text, so the order never depends on the run.
void orderByDifficulty(std::vector<Puzzle>& puzzles);

// The ordered FEN lines of each set; false, with the sets short of their count in error,
// unless every set is full or `partial` is set.
bool writeSetFiles(const std::vector<Puzzle>& puzzles, const std::string& dir, bool partial,
                   std::string& error);

}  // namespace puzzlegen
