#pragma once

#include <string>

namespace puzzletool {

// Why `fen` is no position a puzzle may start from, or empty when it is one: the rules
// library must read it (one king each, the side not to move not in check, no pawn on the
// first or last rank, ...) and write its first four fields back the same, so that no
// castling right or en passant square is claimed that the pieces do not allow.
std::string whyNotLegal(const std::string& fen);

}  // namespace puzzletool
