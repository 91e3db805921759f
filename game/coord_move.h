#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/position.h"

// A move as the engine and the move list exchange it: origin, target and, for a pawn
// reaching its last rank, the promotion letter (q r b n). Touch input, the engine's reply,
// undo and the notation all go through this one reader and this one writer.
namespace game {

struct CoordMove {
    Square from, to;
    char promotion = 0;  // 0, or one of q r b n
    bool operator==(const CoordMove&) const = default;
};

// "e2e4", "e7e8q"; nothing unless two squares of the board, a promotion letter only as a
// fifth character, and nothing after it.
[[nodiscard]] std::optional<CoordMove> readCoordMove(std::string_view text);
std::string coordText(const CoordMove& move);

}  // namespace game
