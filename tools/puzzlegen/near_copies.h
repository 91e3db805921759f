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

// The puzzles taken so far, for a quick test of a new one: whether nearCopies would pair it
// with one of them either way. Two plies change the occupancy of few squares, so only the
// puzzles taken that close to the new one's position are followed two plies on.
class NearCopyIndex {
  public:
    void add(const puzzle::Line& line);
    bool nearAny(const puzzle::Line& line) const;

  private:
    struct Added {
        chess::Bitboard occupied;
        puzzle::Line line;
    };
    std::unordered_set<chess::Key> starts, onLines;  // positions, and those on their lines
    std::vector<Added> added;
};

}  // namespace puzzlegen
