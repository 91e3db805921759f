/*
 * Tests a FEN by a round trip: the chess library reads it and writes it back, and the first four
 * fields must come out equal, while the move counters may differ.
 */
#include "tools/puzzles/legal_position.h"

#include <sstream>

#include "chess/position.h"

namespace puzzletool {

namespace {
// Reading with >> evens out the blanks, so spacing alone is no difference. A missing field becomes
// an empty string.
std::string firstFourFields(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, passant;
    in >> placement >> side >> castling >> passant;
    return placement + " " + side + " " + castling + " " + passant;
}
}  // namespace

std::string whyNotLegal(const std::string& fen) {
    chess::Position position;
    std::string error;
    if (!position.setFen(fen, &error)) return error;
    std::string kept = firstFourFields(position.fen());
    if (firstFourFields(fen) != kept) return "the rules library reads it as " + kept;
    return {};
}

}  // namespace puzzletool
