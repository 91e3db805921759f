/*
 * Pins the clock's text: seconds take two digits, and minutes run past 59 with no hours field, so
 * 3661 gives 61:01.
 */
#include "game/clock.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Clock, TextOfSeconds) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"},    {9, "0:09"},    {59, "0:59"},    {60, "1:00"},
                 {600, "10:00"}, {605, "10:05"}, {3600, "60:00"}, {3661, "61:01"}};
    for (const Case& c : cases) EXPECT_EQ(clockText(c.seconds), c.text) << c.seconds;
}
