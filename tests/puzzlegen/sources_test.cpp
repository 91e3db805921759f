// The source positions of a job depend on the seed and the job number alone.
#include "tools/puzzlegen/sources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace puzzlegen;

TEST(Sources, AJobsRandomNumbersFollowFromTheSeedAndTheJob) {
    auto a = jobRandom(7, 12), b = jobRandom(7, 12), c = jobRandom(7, 13), d = jobRandom(8, 12);
    uint64_t first = a();
    EXPECT_EQ(first, b());
    EXPECT_NE(first, c());
    EXPECT_NE(first, d());
}

TEST(Sources, ASpreadBudgetStaysWithinItsShareAndVaries) {
    // The two generators start alike and are drawn from once each per pass, so they stay in step;
    // an extra draw from either would make the comparison below fail.
    auto rng = jobRandom(1, 5), again = jobRandom(1, 5);
    std::set<int64_t> seen;
    for (int i = 0; i < 200; ++i) {
        const int64_t b = spreadBudget(1000, rng);
        EXPECT_EQ(b, spreadBudget(1000, again));
        EXPECT_GE(b, 700);
        EXPECT_LE(b, 1300);
        seen.insert(b);
    }
    EXPECT_GT(seen.size(), 100u);
    // A 30 percent cut would take 1 below 1, yet the result must not drop to zero.
    EXPECT_GE(spreadBudget(1, rng), 1);
}

}  // namespace
