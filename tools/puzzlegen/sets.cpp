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

}  // namespace puzzlegen
