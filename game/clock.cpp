/*
 * Turns seconds into clock text and looks for a repeated move pair at a list's end, keeping no
 * state.
 */
#include "game/clock.h"

#include <cstdio>

namespace game {

std::string clockText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

bool isRepetition(const std::vector<std::string>& moves) {
    if (moves.size() < 12) return false;
    // Counts from the end, e(1) being the last move.
    auto e = [&](size_t i) -> const std::string& { return moves[moves.size() - i]; };
    return e(1) == e(5) && e(5) == e(9) && e(2) == e(6) && e(6) == e(10);
}

}  // namespace game
