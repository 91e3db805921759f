// Standard algebraic notation of moves, as move lists, game records and test suites write them.
#pragma once

#include <string>

#include "chess/position.h"

namespace chess {

std::string toSan(Position& pos, Move m);
// The legal move written in SAN (check marks and annotations ignored), or MOVE_NONE.
[[nodiscard]] Move parseSan(Position& pos, const std::string& san);

}  // namespace chess
