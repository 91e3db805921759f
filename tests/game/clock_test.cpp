/*
 * Checks how seconds become clock text and when a move list counts as a repetition, on fixed
 * inputs.
 */
#include "game/clock.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Clock, TextOfSeconds) {
    // Minutes are not rolled into hours: 3661 seconds is 61 minutes and 1 second, "61:01".
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"},    {9, "0:09"},    {59, "0:59"},    {60, "1:00"},
                 {600, "10:00"}, {605, "10:05"}, {3600, "60:00"}, {3661, "61:01"}};
    for (const Case& c : cases) EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}

TEST(Clock, RepetitionOfAPairThreeTimes) {
    const std::vector<std::string> shuffle = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6",
                                              "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    EXPECT_TRUE(isRepetition(shuffle));
    // Entries 1, 5, 9 (f3g1) and 2, 6, 10 (g8f6) from the end still match here, so the length of
    // 11 alone refuses it.
    EXPECT_FALSE(isRepetition({shuffle.begin(), shuffle.begin() + 11}));
    // Only entries 1, 2, 5, 6, 9, 10 from the end are compared.
    std::vector<std::string> loose = shuffle;
    loose[loose.size() - 3] = "a2a3";
    loose[loose.size() - 4] = "a7a6";
    EXPECT_TRUE(isRepetition(loose));
    std::vector<std::string> broken = shuffle;
    // Index 3, a compared entry, so f6g8 no longer stands in all three places.
    broken[broken.size() - 9] = "b1c3";
    EXPECT_FALSE(isRepetition(broken));
    EXPECT_FALSE(isRepetition(std::vector<std::string>(11, "e2e4")));
}
