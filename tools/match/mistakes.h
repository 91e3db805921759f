// How much a player's moves lose, measured by a deeper search over the games of a PGN file.
#pragma once

#include <string>

namespace match {

// Prints, for the moves of player (every move when empty), the share that lose at least 1, 3
// and 9 pawns against the best move at depth, in positions with a capture or check on the board
// and in quiet ones.
int analyseMistakes(const std::string& pgnFile, const std::string& player, int depth, int threads);

}  // namespace match
