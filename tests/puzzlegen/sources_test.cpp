// The source positions of a job depend on the seed and the job number alone.
#include "tools/puzzlegen/sources.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzlegen;

TEST(Sources, AJobsRandomNumbersFollowFromTheSeedAndTheJob) {
    auto a = jobRandom(7, 12), b = jobRandom(7, 12), c = jobRandom(7, 13), d = jobRandom(8, 12);
    uint64_t first = a();
    EXPECT_EQ(first, b());
    EXPECT_NE(first, c());
    EXPECT_NE(first, d());
}

}  // namespace
