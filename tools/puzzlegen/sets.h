// The 21 puzzle sets the generator fills, with the app's counts.
#pragma once

#include <span>

#include "puzzles/puzzle_sets.h"

namespace puzzlegen {

// Every set, in the order of the puzzle menu and the two lists.
std::span<const puzzle::SetInfo> allSets();

// A set of a mate's pattern or a tactic's theme, rather than one any mate of its length or any
// winning line fits (1, 2, 3, 4, 11, 15).
bool themedSet(int set);

// A set of tactics (4, 21 to 30) rather than of mates.
bool tacticSet(int set);

}  // namespace puzzlegen
