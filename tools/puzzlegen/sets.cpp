/*
 * Joins the menu, mate and tactics sets into one static list on first use, so returned spans stay
 * valid, and tells themed sets from plain ones.
 */
#include "tools/puzzlegen/sets.h"

#include <vector>

namespace puzzlegen {

std::span<const puzzle::SetInfo> allSets() {
    static const std::vector<puzzle::SetInfo> sets = [] {
        std::vector<puzzle::SetInfo> out;
        for (auto list : {puzzle::menuSets(), puzzle::mateSets(), puzzle::tacticsSets()})
            out.insert(out.end(), list.begin(), list.end());
        return out;
    }();
    return sets;
}

bool themedSet(int set) {
    for (int plain : {1, 2, 3, 4, 11, 15})
        if (set == plain) return false;
    return true;
}

}  // namespace puzzlegen
