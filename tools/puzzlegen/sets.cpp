/*
 * Joins the app's three set lists into one and tells, by set number, which sets ask for a theme
 * and which hold tactics.
 */
#include "tools/puzzlegen/sets.h"

#include <vector>

namespace puzzlegen {

std::span<const puzzle::SetInfo> allSets() {
    // Built once, on the first call, so the spans handed out stay valid for later callers.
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

bool tacticSet(int set) {
    if (set == 4) return true;
    for (const puzzle::SetInfo& s : puzzle::tacticsSets())
        if (s.set == set) return true;
    return false;
}

}  // namespace puzzlegen
