/*
 * Holds the fixed table of sets and derives a set's list, title key and file name from its number
 * alone.
 */
#include "puzzles/puzzle_sets.h"

#include <algorithm>

namespace puzzle {

namespace {
constexpr SetInfo kSets[] = {
    {1, 3592},  {2, 3633},  {3, 3000},  {4, 3000},                                     // menu
    {11, 300},  {12, 742},  {13, 1754}, {14, 363},  {15, 101}, {16, 175},  {17, 201},  // mates
    {21, 1001}, {22, 211},  {23, 508},  {24, 1001}, {25, 300}, {26, 2300}, {27, 171},  // tactics
    {28, 321},  {29, 1027}, {30, 100}};
constexpr std::span<const SetInfo> kAll{kSets};
}  // namespace

// The three spans are slices of kSets by position, so a set added to the table moves the offsets
// and lengths here.
std::span<const SetInfo> menuSets() { return kAll.subspan(0, 4); }
std::span<const SetInfo> mateSets() { return kAll.subspan(4, 7); }
std::span<const SetInfo> tacticsSets() { return kAll.subspan(11, 10); }

int setCount(int set) {
    auto it =
        std::find_if(kAll.begin(), kAll.end(), [set](const SetInfo& s) { return s.set == set; });
    return it == kAll.end() ? 0 : it->count;
}

// Goes by range and does not check that the set exists.
int listOf(int set) { return set > 19 ? 2 : set >= 10 ? 1 : 0; }

std::string titleKey(int set) {
    // Set 3 gives "gametitle4", set 13 "messtitle3" and set 24 "tactics4".
    switch (listOf(set)) {
        case 2:
            return "tactics" + std::to_string(set - 20);
        case 1:
            return "messtitle" + std::to_string(set - 10);
        default:
            return "gametitle" + std::to_string(set + 1);
    }
}

std::string fileName(int set) { return "mate" + std::to_string(set) + ".txt"; }

}  // namespace puzzle
