#include "app/strength.h"

#include <algorithm>
#include <cstdlib>

namespace strength {

namespace {

constexpr int kLeastDepth = 3;
constexpr int kLeastRating = 600, kMostRating = 2000, kRatingStep = 200;

// The full-strength depths' ratings: 3 to 12 from games against the rated levels (most
// measured, the others between their neighbours), 13 to 15 each measured against stockfish's
// own rated levels.
constexpr int kDepthRatings[Level::kMostDepth + 1] = {
    0, 0, 0, 1450, 1570, 1630, 1660, 1810, 1840, 1870, 1890, 1960, 2030, 2280, 2380, 2420};

constexpr Level depthLevel(int depth) { return {depth, kDepthRatings[depth]}; }

int searchDepth(const Level& level) { return level.isRated() ? Level::kMostDepth : level.stored; }

// The rated levels stop at 2000: the engine's 2200 weighs two candidate moves at nearly full
// depth and keeps the player waiting longer than full strength at depth 15.
constexpr Level kOffered[] = {
    {600, 600},   {800, 800},   {1000, 1000},   {1200, 1200},   {1400, 1400},   {1600, 1600},
    {1800, 1800}, {2000, 2000}, depthLevel(13), depthLevel(14), depthLevel(15),
};

}  // namespace

std::span<const Level> offered() { return kOffered; }

Level levelOf(int stored) {
    if (stored < kLeastDepth) return depthLevel(kLeastDepth);
    if (stored < kLeastRating) return depthLevel(std::min(stored, int(Level::kMostDepth)));
    const int steps =
        (std::min(stored, kMostRating) - kLeastRating + kRatingStep / 2) / kRatingStep;
    const int rating = kLeastRating + steps * kRatingStep;
    return {rating, rating};
}

int offeredIndex(const Level& level) {
    const std::span<const Level> row = offered();
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i].stored == level.stored) return int(i);
    size_t nearest = 0;
    for (size_t i = 1; i < row.size(); ++i)
        if (std::abs(row[i].rating - level.rating) < std::abs(row[nearest].rating - level.rating))
            nearest = i;
    return int(nearest);
}

const char* wordKey(int rating) {
    if (rating < 1000) return "beginner";
    if (rating < 1400) return "casual";
    if (rating < 1800) return "club";
    if (rating < 2000) return "strong";
    if (rating < 2200) return "expert";
    return "master";
}

EngineOrders engineOrders(int stored) {
    const Level level = levelOf(stored);
    const std::string go = "go depth " + std::to_string(searchDepth(level));
    if (!level.isRated()) return {{"setoption name UCI_LimitStrength value false"}, go};
    return {{"setoption name UCI_LimitStrength value true",
             "setoption name UCI_Elo value " + std::to_string(level.rating)},
            go};
}

}  // namespace strength
