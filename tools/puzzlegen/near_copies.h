// Puzzles that repeat one another: one stands on the other's line, or one or two plies from
// the other's position (by any moves), so that solving one shows the other's answer.
#pragma once

#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

#include "chess/types.h"
#include "puzzles/puzzle_line.h"

namespace puzzlegen {

// Every pair (a, b), a != b, where b's position stands on a's line or one or two plies after
// a's position, by the index of the puzzles in the list; a pair found both ways is listed
// both ways. A puzzle whose position the rules refuse has no pairs.
std::vector<std::pair<size_t, size_t>> nearCopies(const std::vector<puzzle::Line>& puzzles);

// The puzzles taken so far, for a quick test of a new one: whether it stands on the line or
// one ply from the position of a puzzle taken, or one of them stands on its line or one or
// two plies from its position. (A new puzzle two plies from a taken one's position, off its
// line, is left to nearCopies: the index would hold a thousand positions a puzzle.)
class NearCopyIndex {
  public:
    void add(const puzzle::Line& line);
    bool nearAny(const puzzle::Line& line) const;

  private:
    std::unordered_set<chess::Key> starts, around;
};

}  // namespace puzzlegen
