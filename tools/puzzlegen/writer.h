// From accepted puzzles to the set files: each set ordered from easier to harder, one
// puzzle a line in "mate%d.txt" (its position and the line the player plays out), stored in
// the puzzle files' scrambled form.
#pragma once

#include <string>
#include <vector>

#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

// Easier first: a mate by its length, then the depth from which the engine kept the first
// move, then the solution's length in moves; a tactic by that depth, then the solution's
// length. Ties keep the order of the position's text, so the order never depends on the run.
void orderByDifficulty(std::vector<Puzzle>& puzzles);

// Writes every set's file; false, with the reasons in error, when a set is short of its
// count (unless `partial`, which writes the sets begun) or a position would not store.
bool writeSetFiles(const std::vector<Puzzle>& puzzles, const std::string& dir, bool partial,
                   std::string& error);

}  // namespace puzzlegen
