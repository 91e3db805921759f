// Static evaluation: tapered middlegame/endgame terms, from the side to move.
#pragma once

#include "position.h"

namespace eng {

int evaluate(const Position& pos);

}  // namespace eng
