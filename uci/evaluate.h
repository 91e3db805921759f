// Static evaluation from the side to move, by the built-in network.
#pragma once

#include "position.h"

namespace eng {

int evaluate(const Position& pos);

}  // namespace eng
