// Search scores in centipawns from the side to move; mate scores count plies from the root.
#pragma once

namespace eng {

constexpr int MAX_PLY = 128;

constexpr int VALUE_INF = 32000;
constexpr int VALUE_MATE = 31000;
constexpr int VALUE_MATE_IN_MAX = VALUE_MATE - MAX_PLY;
constexpr int VALUE_NONE = 32001;

}  // namespace eng
