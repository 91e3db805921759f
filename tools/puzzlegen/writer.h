// From accepted puzzles to the set files: each set ordered from easier to harder, one
// puzzle a line in "mate%d.txt" (its position and the line the player plays out), stored in
// the puzzle files' scrambled form.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

// Easier first: a mate by its length, then the depth from which the engine kept the first
// move, then the solution's length in moves; a tactic by that depth, then the solution's
// length. Ties keep the order of the position's text, so the order never depends on the run.
void orderByDifficulty(std::vector<Puzzle>& puzzles);

// What each set's file holds (set -> its text, stored) for the sets begun; false, with the
// reasons in error, when a position would not store.
bool setFileTexts(const std::vector<Puzzle>& puzzles, std::map<int, std::string>& texts,
                  std::string& error);

// Writes every set's file; false, with the reasons in error and nothing written, when a set
// is short of its count (unless `partial`, which writes the sets begun), a position would not
// store, or the sets hold near-copies or plain recaptures (tasteOf).
bool writeSetFiles(const std::vector<Puzzle>& puzzles, const std::string& dir, bool partial,
                   std::string& error);

}  // namespace puzzlegen
