// The 21 puzzle sets the generator fills, with the app's counts.
#pragma once

#include <span>

#include "puzzles/puzzle_sets.h"

namespace puzzlegen {

// Every set, in the order of the puzzle menu and the two lists.
std::span<const puzzle::SetInfo> allSets();

}  // namespace puzzlegen
