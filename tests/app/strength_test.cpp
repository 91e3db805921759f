#include "app/strength.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <regex>
#include <string>

namespace {

using strength::Level;

// The row goes from the weakest level to the strongest: the rated levels 200 apart from
// 600, then full strength.
TEST(Strength, TheRowRisesFromTheWeakestRatedLevelToFullStrength) {
    const auto row = strength::offered();
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(row.front().stored, 600);
    EXPECT_FALSE(row.back().isRated());
    for (size_t i = 1; i < row.size(); ++i) {
        EXPECT_GT(row[i].rating, row[i - 1].rating) << i;
        if (row[i].isRated()) {
            EXPECT_EQ(row[i].rating - row[i - 1].rating, 200) << i;
        }
        EXPECT_FALSE(!row[i - 1].isRated() && row[i].isRated()) << i;
    }
}

// Each offered level reads back as itself and sits where the row offers it.
TEST(Strength, EveryOfferedLevelReadsBack) {
    const auto row = strength::offered();
    for (size_t i = 0; i < row.size(); ++i) {
        const Level back = strength::levelOf(row[i].stored);
        EXPECT_EQ(back.stored, row[i].stored);
        EXPECT_EQ(back.rating, row[i].rating);
        EXPECT_EQ(strength::offeredIndex(back), int(i));
    }
}

// A depth stored by the app before it had rated levels keeps its meaning: the engine
// searches at full strength to that depth, offered on the row or not.
TEST(Strength, AStoredDepthKeepsItsMeaning) {
    for (int depth = 3; depth <= 15; ++depth) {
        const Level level = strength::levelOf(depth);
        EXPECT_EQ(level.stored, depth);
        EXPECT_FALSE(level.isRated());
        const strength::EngineOrders orders = strength::engineOrders(depth);
        EXPECT_EQ(orders.options,
                  std::vector<std::string>{"setoption name UCI_LimitStrength value false"});
        EXPECT_EQ(orders.go, "go depth " + std::to_string(depth));
        // Off the row, the slider stands on the level nearest in strength.
        const Level near = strength::offered()[size_t(strength::offeredIndex(level))];
        for (const Level& other : strength::offered())
            EXPECT_LE(std::abs(near.rating - level.rating), std::abs(other.rating - level.rating))
                << depth;
    }
}

TEST(Strength, ARatedLevelTellsTheEngineItsRating) {
    const strength::EngineOrders orders = strength::engineOrders(800);
    EXPECT_EQ(orders.options,
              (std::vector<std::string>{"setoption name UCI_LimitStrength value true",
                                        "setoption name UCI_Elo value 800"}));
    // No deeper than full strength's deepest, which bounds the wait for its answer.
    EXPECT_EQ(orders.go, "go depth 15");
}

// Whatever a file holds, it reads as a level.
TEST(Strength, AStoredValueThatIsNoLevelReadsAsTheNearest) {
    struct Case {
        int stored, read;
    };
    for (const Case& c : {Case{INT_MIN, 3}, Case{0, 3}, Case{2, 3}, Case{16, 15}, Case{599, 15},
                          Case{600, 600}, Case{699, 600}, Case{700, 800}, Case{1299, 1200},
                          Case{2000, 2000}, Case{2101, 2000}, Case{INT_MAX, 2000}}) {
        const Level level = strength::levelOf(c.stored);
        EXPECT_EQ(level.stored, c.read) << c.stored;
        EXPECT_EQ(strength::levelOf(level.stored).stored, level.stored) << c.stored;
    }
}

TEST(Strength, EachRatingHasItsWord) {
    struct Case {
        int rating;
        const char* key;
    };
    for (const Case& c :
         {Case{600, "beginner"}, Case{999, "beginner"}, Case{1000, "casual"}, Case{1399, "casual"},
          Case{1400, "club"}, Case{1800, "strong"}, Case{2000, "expert"}, Case{2199, "expert"},
          Case{2200, "master"}, Case{2800, "master"}})
        EXPECT_STREQ(strength::wordKey(c.rating), c.key) << c.rating;
}

// The engine declares the options the orders set, with every offered rating in its range.
TEST(Strength, TheRealEngineTakesEveryRatingOffered) {
    const std::string command =
        std::string("printf 'uci\\nquit\\n' | '") + CHESS_BIN_DIR + "/engine.exe'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    EXPECT_NE(out.find("option name UCI_LimitStrength type check"), std::string::npos) << out;
    std::smatch range;
    ASSERT_TRUE(std::regex_search(out, range,
                                  std::regex("option name UCI_Elo type spin default \\d+ min "
                                             "(\\d+) max (\\d+)")))
        << out;
    const int least = std::stoi(range[1]), most = std::stoi(range[2]);
    for (const Level& level : strength::offered()) {
        if (!level.isRated()) continue;
        EXPECT_GE(level.rating, least);
        EXPECT_LE(level.rating, most);
    }
}

}  // namespace
