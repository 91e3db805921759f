// Standard algebraic notation of moves, for PGN and test suites.
#pragma once

#include <string>

#include "position.h"

namespace match {

std::string toSan(eng::Position& pos, eng::Move m);
// The legal move written in SAN (check marks and annotations ignored), or MOVE_NONE.
eng::Move parseSan(eng::Position& pos, const std::string& san);

}  // namespace match
