/*
 * Ties option names to the members of SearchParams, so that a margin can be found and changed by
 * its name. Each row holds a pointer to member rather than an address, so the same row serves
 * whichever SearchParams object it is applied to. The lookup only returns the row; it neither
 * reads nor clamps a value.
 */
#include "uci/params.h"

#include <strings.h>

namespace eng {

// The search divides by the four divisor margins, so their minimums must stay above zero.
const Tunable TUNABLES[] = {
    {"RazorDepth", &SearchParams::razorDepth, 0, 4, 1},
    {"RazorMargin", &SearchParams::razorMargin, 50, 500, 20},
    {"RfpDepth", &SearchParams::rfpDepth, 3, 12, 1},
    {"RfpMargin", &SearchParams::rfpMargin, 30, 200, 8},
    {"RfpImprovingCut", &SearchParams::rfpImprovingCut, 0, 80, 5},
    {"NmpMinDepth", &SearchParams::nmpMinDepth, 1, 6, 1},
    {"NmpBaseReduction", &SearchParams::nmpBaseReduction, 1, 6, 1},
    {"NmpDepthDivisor", &SearchParams::nmpDepthDivisor, 2, 8, 1},
    {"NmpEvalDivisor", &SearchParams::nmpEvalDivisor, 50, 500, 20},
    {"NmpMaxEvalReduction", &SearchParams::nmpMaxEvalReduction, 0, 6, 1},
    {"LmpBase", &SearchParams::lmpBase, 0, 12, 1},
    {"FutilityMaxDepth", &SearchParams::futilityMaxDepth, 2, 12, 1},
    {"FutilityBase", &SearchParams::futilityBase, 0, 300, 12},
    {"FutilityMargin", &SearchParams::futilityMargin, 30, 300, 10},
    {"HistoryPruneDepth", &SearchParams::historyPruneDepth, 0, 8, 1},
    {"HistoryPruneMargin", &SearchParams::historyPruneMargin, 500, 12000, 400},
    {"SeeQuietMargin", &SearchParams::seeQuietMargin, 0, 100, 4},
    {"SeeCaptureMargin", &SearchParams::seeCaptureMargin, 0, 250, 8},
    {"SingularMargin", &SearchParams::singularMargin, 1, 8, 1},
    {"LmrBase", &SearchParams::lmrBase, 0, 200, 8},
    {"LmrDivisor", &SearchParams::lmrDivisor, 120, 400, 12},
    {"LmrHistoryDivisor", &SearchParams::lmrHistoryDivisor, 2000, 20000, 600},
    {"QsDeltaMargin", &SearchParams::qsDeltaMargin, 0, 500, 15},
    {"AspirationDelta", &SearchParams::aspirationDelta, 5, 80, 3},
    {"AspirationStep", &SearchParams::aspirationStep, 0, 30, 2},
};
// Counted here because the header declares the array without a size, so sizeof works only beside
// the definition.
const int PARAM_COUNT = int(sizeof(TUNABLES) / sizeof(TUNABLES[0]));

// A linear scan; the pointer refers to the static table, so it stays valid and must not be freed.
const Tunable* findParam(const std::string& name) {
    for (const Tunable& p : TUNABLES)
        if (strcasecmp(p.name, name.c_str()) == 0) return &p;
    return nullptr;
}

}  // namespace eng
