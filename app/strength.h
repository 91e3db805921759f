#pragma once

#include <span>
#include <string>
#include <vector>

// The engine strengths a player chooses from, and what the engine is told for each. The
// "diffcult" preference holds a rating (600..2000) for one of the engine's rated levels,
// or a search depth (3..15) for full strength, so a depth stored by an earlier version
// keeps its meaning.
namespace strength {

struct Level {
    int stored;  // the preference's value: a rating, or a depth for full strength
    int rating;  // what the label shows; for full strength, as measured against the rated levels
    bool isRated() const { return stored > kMostDepth; }
    static constexpr int kMostDepth = 15;
};

// The strength row's levels, weakest first: the rated levels, then full strength at the
// depths that play stronger than the strongest of them.
std::span<const Level> offered();

// The level a stored value stands for: itself when it is one (every depth 3..15 is, offered
// or not); else the nearest one, the weakest depth below 3, full depth 15 from 16 up to the
// lowest rating, the nearest rating above it.
Level levelOf(int stored);

// The index in offered() nearest in rating to a level, for the row's slider.
int offeredIndex(const Level& level);

// The text key of the word that goes with a rating: "beginner" below 1000, "casual" below
// 1400, "club" below 1800, "strong" below 2000, "expert" below 2200, "master" from 2200 up.
const char* wordKey(int rating);

// What the engine must be told for a level: the options to set, and the line that starts a
// search for the engine's move, to the level's own depth at full strength, to the deepest
// full-strength depth at a rated level, which stops its search where its rating does.
struct EngineOrders {
    std::vector<std::string> options;
    std::string go;
};
EngineOrders engineOrders(int stored);

}  // namespace strength
