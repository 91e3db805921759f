#pragma once

#include <span>
#include <string>

namespace puzzle {

// A puzzle set: its number (the N of "mate%d.txt" and of the progress keys) and how
// many puzzles it holds. The counts are fixed by the app; every file holds that many.
struct SetInfo {
    int set;
    int count;
};

// The four sets of the puzzle menu, the seven of the mate list, the ten of the tactics
// list, in the order the screens show them.
std::span<const SetInfo> menuSets();
std::span<const SetInfo> mateSets();
std::span<const SetInfo> tacticsSets();

// The count of a set, 0 for a number that is no set.
int setCount(int set);

// Which category screen lists a set: 0 the puzzle menu (sets up to 9), 1 the mate list
// (10 to 19), 2 the tactics list (20 and up).
int listOf(int set);

// The text key of a set's title: "gametitle%d" with set + 1, "messtitle%d" with set - 10
// or "tactics%d" with set - 20, by its list.
std::string titleKey(int set);

// "mate%d.txt".
std::string fileName(int set);

}  // namespace puzzle
