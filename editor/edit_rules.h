#pragma once

#include <string>

#include "game/position.h"

// What makes an edited position playable, on plain data: the two piece counters the
// editor keeps beside its board, the count rules with their text keys, and the check
// rule for the side that is not to move.
namespace editor {

// Counters of K, Q, R, B, N, P for one colour, each the digit '0' + count.
inline constexpr char kNoPieces[] = "000000";

// One piece put on (`added`) or taken off: the counter of its letter (upper case in
// `whiteCount`, lower case in `blackCount`) moves by one; any other letter changes nothing.
void countPiece(std::string& whiteCount, std::string& blackCount, char letter, bool added);

// 0 when the counts may be played; else, first match wins: 1 black has not exactly one
// king, 2 white has not exactly one king, 4 white has more than 1 queen, 2 rooks,
// 2 bishops, 2 knights or 8 pawns, 3 black has.
int countProblem(const std::string& whiteCount, const std::string& blackCount);

// The text key that explains a count problem; empty for 0.
std::string countProblemKey(int problem);

// The text key that refuses a position whose side not to move is in check ("b_incheck"
// with white to move, "w_incheck" with black to move); empty when it is not.
std::string checkProblemKey(const game::Board& board, bool whiteToMove);

// The text key that refuses a position with a pawn on the first or last rank (a stored
// edit may hold one, though a tap never places one there); empty when there is none.
std::string pawnRankProblemKey(const game::Board& board);

}  // namespace editor
