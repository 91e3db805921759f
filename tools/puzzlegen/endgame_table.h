// Exact distance to mate for a king and queen, a king and rook, or a king and two bishops on
// squares of both colours against a lone king, both sides to move: built in memory by
// retrograde analysis, about 0.5 MB for each one-piece ending and 32 MB for the bishops. The
// fifty-move rule is not counted; taking the lone piece (or a bishop) is a draw.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "chess/position.h"

namespace puzzlegen {

enum class Ending { QUEEN, ROOK, BISHOPS };

// The ending of pos, whichever side is to move: no pawns, no castling rights, one side a bare
// king and the other a king with a queen, a rook, or two bishops on squares of both colours.
std::optional<Ending> endingOf(const chess::Position& pos);

// An ending of the tables with the strong side to move: a basic endgame mate to find.
bool isBasicEndgame(const chess::Position& pos);

class EndgameTable {
  public:
    static constexpr int NO_MATE = -1;

    explicit EndgameTable(Ending ending);

    // The plies to mate with best play on both sides: odd when the strong side is to move and
    // mates, even when the lone king is to move and is mated (0: it is mated now); NO_MATE
    // for a draw. pos must be of this table's ending.
    int matePlies(const chess::Position& pos) const;

    // A random position of the ending, the strong side to move, that mates in `moves`; the
    // strong side is white or black alike. Empty when `tries` draws find none.
    std::optional<std::string> randomMate(std::mt19937_64& rng, int moves, int tries) const;

    // The longest mate of the table, in moves.
    int longestMate() const { return longest; }

  private:
    Ending ending;
    int longest = 0;
    std::vector<uint8_t> plies;  // by placement index: 0 for no mate, else plies to mate + 1
};

// The table of an ending, built on first use (thread-safe) and kept for the process.
const EndgameTable& endgameTable(Ending ending);

}  // namespace puzzlegen
