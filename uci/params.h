// The search's margins: their defaults, and one table naming each with its range and the step
// a tuning run moves it by. The engine takes them as options left out of its "uci" list, for
// tuning runs only; a value is held to its range.
#pragma once

#include <string>

namespace eng {

// The defaults are those of round three's tuning run (bench/engine/spsa.state).
struct SearchParams {
    // Razoring: up to this depth, a static eval this far below alpha per ply is checked by
    // quiescence alone.
    int razorDepth = 1, razorMargin = 205;
    // Reverse futility: up to this depth, a static eval above beta by this margin per ply
    // (less when improving) returns without a search.
    int rfpDepth = 4, rfpMargin = 76, rfpImprovingCut = 24;
    // Null move: from this depth, reduced by a base, a share of the depth, and one ply per
    // so many centipawns above beta, up to a few.
    int nmpMinDepth = 3, nmpBaseReduction = 3, nmpDepthDivisor = 2;
    int nmpEvalDivisor = 191, nmpMaxEvalReduction = 3;
    // Late-move pruning: quiet moves after (base + depth^2) / 2 moves, twice as many when
    // improving.
    int lmpBase = 7;
    // Futility: up to this reduced depth, a quiet move is pruned when the static eval plus a
    // base and a margin per ply cannot reach alpha.
    int futilityMaxDepth = 8, futilityBase = 86, futilityMargin = 115;
    // Up to this depth, quiet moves whose history is below minus the margin per ply are pruned.
    int historyPruneDepth = 3, historyPruneMargin = 3916;
    // Exchange pruning: quiet moves losing more than the margin times the square of the
    // reduced depth; captures ordered as losing that lose more than the margin per ply.
    int seeQuietMargin = 23, seeCaptureMargin = 88;
    // Singular extension: every other move must fall the margin per ply below the hash score.
    int singularMargin = 3;
    // Late-move reductions grow by base + log(depth) log(move number) / divisor, both in
    // hundredths of a ply; history moves them by a ply for each divisor's worth.
    int lmrBase = 81, lmrDivisor = 193, lmrHistoryDivisor = 7921;
    // Quiescence: a capture whose victim, plus this margin, cannot lift the stand-pat score
    // to alpha is not searched.
    int qsDeltaMargin = 200;
    // Aspiration windows: this wide either side of the last score, widened by half plus a
    // step after each failure.
    int aspirationDelta = 13, aspirationStep = 1;

    bool operator==(const SearchParams&) const = default;
};

// The margins the limited levels (UCI_LimitStrength) were rated with: they keep them, so that
// each rating plays as it was measured.
constexpr SearchParams LEVEL_PARAMS{.razorDepth = 2,
                                    .razorMargin = 220,
                                    .rfpDepth = 8,
                                    .rfpMargin = 85,
                                    .rfpImprovingCut = 25,
                                    .nmpMinDepth = 3,
                                    .nmpBaseReduction = 3,
                                    .nmpDepthDivisor = 3,
                                    .nmpEvalDivisor = 200,
                                    .nmpMaxEvalReduction = 3,
                                    .lmpBase = 3,
                                    .futilityMaxDepth = 8,
                                    .futilityBase = 100,
                                    .futilityMargin = 110,
                                    .historyPruneDepth = 4,
                                    .historyPruneMargin = 4000,
                                    .seeQuietMargin = 25,
                                    .seeCaptureMargin = 90,
                                    .singularMargin = 2,
                                    .lmrBase = 80,
                                    .lmrDivisor = 220,
                                    .lmrHistoryDivisor = 8000,
                                    .qsDeltaMargin = 180,
                                    .aspirationDelta = 18,
                                    .aspirationStep = 5};

struct Tunable {
    const char* name;  // the option's name
    int SearchParams::*field;
    int min, max;
    int step;  // about the change that shows in a few thousand games
};

extern const Tunable TUNABLES[];
extern const int PARAM_COUNT;

// The entry of a name, in any case; nullptr for none.
const Tunable* findParam(const std::string& name);

}  // namespace eng
