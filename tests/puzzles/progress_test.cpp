#include "puzzles/progress.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/prefs.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "tests/fixtures/test_files.h"

using platform::Preferences;

namespace {

// Set 12 holds 742 puzzles.
constexpr int kSet = 12, kPuzzles = 742;

class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::shared().open(dir.file("preferences.xml"));
        platform::setLogSink([this](const std::string& line) { logged += line + "\n"; });
    }
    void TearDown() override { platform::setLogSink({}); }

    // What a launch after a kill reads.
    Preferences reread() {
        Preferences p;
        p.open(dir.file("preferences.xml"));
        return p;
    }

    TempDir dir;
    std::string logged;
};

TEST_F(ProgressTest, TheMarkAndTheCountReachTheFileTogether) {
    EXPECT_TRUE(puzzle::markDone(3, kSet));
    Preferences later = reread();
    EXPECT_TRUE(later.getBool("no3mate12", false));
    EXPECT_EQ(later.getInteger("mate12done", 0), 1);
}

TEST_F(ProgressTest, APuzzleMarkedAgainIsNotCountedAgain) {
    EXPECT_TRUE(puzzle::markDone(3, kSet));
    EXPECT_FALSE(puzzle::markDone(3, kSet));
    EXPECT_TRUE(puzzle::markDone(4, kSet));
    EXPECT_EQ(puzzle::doneCount(kSet), 2);
    EXPECT_TRUE(puzzle::isDone(3, kSet));
    EXPECT_FALSE(puzzle::isDone(5, kSet));
}

// Solved after a wrong try, a puzzle carries that mark until it is solved at the first try;
// neither changes the count of a puzzle already counted.
TEST_F(ProgressTest, APuzzleSolvedAfterAWrongTryKeepsAMarkOfItsOwn) {
    EXPECT_TRUE(puzzle::markDone(3, kSet, true));
    EXPECT_TRUE(puzzle::isRetried(3, kSet));
    EXPECT_TRUE(reread().getBool("no3mate12retry", false));
    EXPECT_FALSE(puzzle::markDone(3, kSet, true));
    EXPECT_TRUE(puzzle::isRetried(3, kSet));
    EXPECT_FALSE(puzzle::markDone(3, kSet));
    EXPECT_FALSE(puzzle::isRetried(3, kSet));
    // A clean mark stays clean when a later try goes wrong first.
    EXPECT_FALSE(puzzle::markDone(3, kSet, true));
    EXPECT_FALSE(puzzle::isRetried(3, kSet));
    EXPECT_EQ(puzzle::doneCount(kSet), 1);
    EXPECT_TRUE(puzzle::isDone(3, kSet));
}

// A miss is kept before the puzzle is solved, so that a solve in a later game still
// carries it; a puzzle already solved keeps its mark.
TEST_F(ProgressTest, AMissBeforeTheSolveMarksTheSolveWhenever) {
    puzzle::markMissed(5, kSet);
    EXPECT_TRUE(reread().getBool("no5mate12retry", false));
    EXPECT_FALSE(puzzle::isDone(5, kSet));
    EXPECT_EQ(puzzle::doneCount(kSet), 0);
    EXPECT_TRUE(puzzle::markDone(5, kSet));
    EXPECT_TRUE(puzzle::isRetried(5, kSet));
    EXPECT_EQ(puzzle::doneCount(kSet), 1);
    EXPECT_TRUE(puzzle::markDone(6, kSet));
    puzzle::markMissed(6, kSet);
    EXPECT_FALSE(puzzle::isRetried(6, kSet));
    puzzle::markMissed(kPuzzles + 1, kSet);
    EXPECT_FALSE(puzzle::isRetried(kPuzzles + 1, kSet));
}

TEST_F(ProgressTest, APuzzleOutsideItsSetIsNeitherMarkedNorCounted) {
    for (int puzzle : {0, -1, kPuzzles + 1, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(puzzle::markDone(puzzle, kSet)) << puzzle;
        EXPECT_FALSE(puzzle::isDone(puzzle, kSet)) << puzzle;
    }
    EXPECT_FALSE(puzzle::markDone(1, 99));  // no such set
    EXPECT_EQ(puzzle::doneCount(kSet), 0);
    EXPECT_EQ(puzzle::doneCount(99), 0);
    EXPECT_NE(logged.find("puzzle 743 is not in set 12 of 742 puzzles"), std::string::npos)
        << logged;
}

// A stored count reads as what it can mean, and one more mark never overflows it.
TEST_F(ProgressTest, TheCountIsHeldBetweenTheMarksAndTheSetsPuzzles) {
    struct Case {
        int stored, marks, read, afterOneMore;
    } cases[] = {
        {0, 0, 0, 1},
        {5, 2, 5, 6},  // counted by an older version, which counted every result
        {-7, 0, 0, 1},
        {INT_MIN, 2, 2, 3},
        {1, 3, 3, 4},  // torn: marks stored without their count
        {kPuzzles, 1, kPuzzles, kPuzzles},
        {INT_MAX, 0, kPuzzles, kPuzzles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", " + std::to_string(c.marks) +
                     " marks");
        Preferences::shared().open(dir.file("case.xml"));
        prefs::setPuzzlesDone(kSet, c.stored);
        for (int n = 1; n <= c.marks; ++n) prefs::setPuzzleFinished(100 + n, kSet, true);
        EXPECT_EQ(puzzle::doneCount(kSet), c.read);
        EXPECT_TRUE(puzzle::markDone(1, kSet));
        EXPECT_EQ(puzzle::doneCount(kSet), c.afterOneMore);
        EXPECT_EQ(prefs::puzzlesDone(kSet), c.afterOneMore);
        std::filesystem::remove(dir.file("case.xml"));
    }
    EXPECT_NE(logged.find("set 12: 2147483647 done stored, read as 742"), std::string::npos)
        << logged;
}

}  // namespace
