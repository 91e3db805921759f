/*
 * Turns move text into two squares with an optional promotion letter, and back. The reader checks
 * form only, not whether the move is legal on a board.
 */
#include "game/coord_move.h"

namespace game {

std::optional<CoordMove> readCoordMove(std::string_view text) {
    if (text.size() != 4 && text.size() != 5) return std::nullopt;
    auto from = parseSquare(text.substr(0, 2));
    auto to = parseSquare(text.substr(2, 2));
    if (!from || !to) return std::nullopt;
    CoordMove move{*from, *to};
    if (text.size() == 5) {
        const char p = text[4];
        if (p != 'q' && p != 'r' && p != 'b' && p != 'n') return std::nullopt;
        move.promotion = p;
    }
    return move;
}

std::string coordText(const CoordMove& move) {
    std::string text = squareName(move.from) + squareName(move.to);
    // A promotion of 0 adds nothing, so such a move has no fifth character.
    if (move.promotion) text += move.promotion;
    return text;
}

}  // namespace game
