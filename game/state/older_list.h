#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/state/game_state.h"

// A game against the engine stored by an older build keeps its position and its move list
// text, not its moves. The list names them from the start position: in the rules library's
// SAN, or in the older short form ("0-0", a piece written without the file or rank that
// tells it from a like one), numbered or not, the numbers begun again after a resume.
namespace game {

// The game again from the start position along the moves `list` names, when each is legal
// in turn and they lead to `storedFen` as GameState::resume judges it; a move the short
// form leaves open is tried each way, within a bound of positions visited. Nothing, with the
// reason in `why`, otherwise.
std::optional<GameState> resumeFromList(std::string_view list, std::string_view storedFen,
                                        std::string* why = nullptr);

}  // namespace game
