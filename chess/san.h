// Standard algebraic notation of moves, as move lists, game records and test suites write them.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chess/position.h"

namespace chess {

std::string toSan(Position& pos, Move m);
// The legal move written in SAN (check marks and annotations ignored), or MOVE_NONE.
[[nodiscard]] Move parseSan(Position& pos, const std::string& san);

// Moves as a player writes them down, one entry a move pair under its number, counted from
// the position's own move number: "12.Nf3 Nc6", "13.O-O"; a first move of black reads
// "12... Nc6". The moves must be legal in turn from `start`.
std::vector<std::string> sanMovePairs(const Position& start, std::span<const Move> moves);

}  // namespace chess
