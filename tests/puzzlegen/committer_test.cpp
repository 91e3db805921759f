// Placing found puzzles: job order whatever the finishing order, one position once, the
// first set with room, one puzzle a set from a game, and no puzzle a move or two from another.
#include "tools/puzzlegen/committer.h"

#include <gtest/gtest.h>

#include "tests/fixtures/test_files.h"
#include "tools/puzzlegen/sets.h"

namespace {

using namespace puzzlegen;

// Distinct legal positions, white or black to move, none a move or two from another (the
// committer refuses such near-copies): both kings on squares of even file and rank, so that no
// king's step leads from one to another, and from n = 240 on a white pawn on a2 as well.
std::string kingsFen(int n, bool blackToMove = false) {
    auto evenSquare = [](int k) { return 16 * (k / 4) + 2 * (k % 4); };
    const int i = n % 240, wk = evenSquare(i % 16), bk = evenSquare((i % 16 + 1 + i / 16) % 16);
    const int pawn = n >= 240 ? 8 : -1;
    std::string board[8];
    for (int rank = 0; rank < 8; ++rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            int sq = rank * 8 + file;
            char c = sq == wk ? 'K' : sq == bk ? 'k' : sq == pawn ? 'P' : 0;
            if (!c) {
                ++empty;
                continue;
            }
            if (empty) board[rank] += char('0' + empty);
            empty = 0;
            board[rank] += c;
        }
        if (empty) board[rank] += char('0' + empty);
    }
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) fen += board[rank] + (rank ? "/" : "");
    return fen + (blackToMove ? " b - - 0 1" : " w - - 0 1");
}

Found found(const std::string& fen, std::vector<int> sets, int index, int mate = 0,
            chess::Color side = chess::WHITE, int64_t job = 0) {
    return {{0, job, fen, "a1a2", mate, 1}, std::move(sets), side, index};
}

Outcome outcome(std::vector<Found> f) {
    Outcome o;
    o.complete = true;
    o.positions = 10;
    o.found = std::move(f);
    return o;
}

class CommitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(progress.open(Settings{}, error, OpenFor::Run)) << error;
    }
    int inSet(int set) const {
        int n = 0;
        for (const Puzzle& p : progress.puzzles()) n += p.set == set;
        return n;
    }
    TempDir temp;
    Progress progress{temp.file("progress")};
};

TEST_F(CommitterTest, JobsAreCommittedInOrderAndAnIncompleteJobHoldsTheLineBack) {
    Committer c(progress);
    ASSERT_TRUE(c.submit(1, outcome({found(kingsFen(1), {4}, 10)})));
    EXPECT_EQ(progress.state().games, 0);  // job 0 is still under way
    ASSERT_TRUE(c.submit(0, Outcome{}));   // stopped half-way: never committed
    EXPECT_EQ(progress.state().games, 0);
    ASSERT_TRUE(c.submit(0, outcome({found(kingsFen(0), {4}, 10)})));
    EXPECT_EQ(progress.state().games, 2);
    EXPECT_EQ(progress.state().positions, 20);
    ASSERT_EQ(progress.puzzles().size(), 2u);
    EXPECT_EQ(progress.puzzles()[0].fen, kingsFen(0));
    EXPECT_EQ(progress.puzzles()[0].game, 0);
}

TEST_F(CommitterTest, APositionIsPlacedOnceAndAFullSetTakesNoMore) {
    Committer c(progress);
    // The same position again, with other move counters, in a later job.
    std::string again = kingsFen(5);
    again.replace(again.size() - 3, 3, "7 9");
    ASSERT_TRUE(c.submit(0, outcome({found(kingsFen(5), {21, 4}, 4)})));
    ASSERT_TRUE(c.submit(1, outcome({found(again, {22, 4}, 4)})));
    EXPECT_EQ(progress.puzzles().size(), 1u);
    EXPECT_EQ(inSet(21), 1);

    // Set 30 holds 100: once full, a quiet win goes on to its next set.
    const int quiet = puzzle::setCount(30);
    for (int i = 0; i < quiet; ++i)
        ASSERT_TRUE(c.submit(
            2 + i, outcome({found(kingsFen(100 + i, i % 2), {30}, 10, 0, chess::Color(i % 2))})));
    EXPECT_TRUE(c.full(30));
    ASSERT_TRUE(c.submit(2 + quiet, outcome({found(kingsFen(400), {30, 4}, 10)})));
    EXPECT_EQ(inSet(30), quiet);
    EXPECT_EQ(inSet(4), 1);
    EXPECT_FALSE(c.allFull());
}

TEST_F(CommitterTest, APuzzleOfTwoThemesGoesWhereTheSetIsLessFilled) {
    Committer c(progress);
    ASSERT_TRUE(c.submit(0, outcome({found(kingsFen(1), {21, 4}, 10)})));
    ASSERT_TRUE(c.submit(1, outcome({found(kingsFen(2), {21, 4}, 10)})));
    // 1 of 1001 forks against 0 of 3000: the second goes to the larger, emptier set.
    EXPECT_EQ(inSet(21), 1);
    EXPECT_EQ(inSet(4), 1);
}

TEST_F(CommitterTest, OneSideToMoveFillsAboutHalfASet) {
    Committer c(progress);
    const int count = puzzle::setCount(30);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(c.submit(i, outcome({found(kingsFen(100 + i), {30}, 10)})));
    EXPECT_EQ(inSet(30), sideCap(count));
    EXPECT_LT(sideCap(count), count * 6 / 10);
}

TEST_F(CommitterTest, AGameWithItsBranchesGivesEachSetOnePuzzle) {
    Committer c(progress);
    Found branch = found(kingsFen(7), {4}, 11);
    branch.branch = true;
    ASSERT_TRUE(c.submit(0, outcome({
                                found(kingsFen(1), {2}, 30, 2),
                                found(kingsFen(2), {1}, 32, 1),
                                found(kingsFen(3), {2}, 40, 2),  // a second mate in 2
                                found(kingsFen(4), {4}, 10),
                                found(kingsFen(5), {4, 21}, 20),  // goes to its other set
                                found(kingsFen(6), {4}, 30),
                                branch,
                            })));
    EXPECT_EQ(inSet(2), 1);
    EXPECT_EQ(inSet(1), 1);
    EXPECT_EQ(inSet(4), 1);
    EXPECT_EQ(inSet(21), 1);
    // A resumed committer knows what is placed already; the next game gives a set one more.
    Committer resumed(progress);
    ASSERT_TRUE(
        resumed.submit(1, outcome({found(kingsFen(4), {4}, 10), found(kingsFen(6), {4}, 30)})));
    EXPECT_EQ(inSet(4), 2);
}

TEST_F(CommitterTest, APuzzleAMoveOrTwoFromOneOnItsLineIsNotPlaced) {
    // A back-rank mate, then the same two plies on in a later game, then a mate whose line
    // passes through the first one's position.
    Committer c(progress);
    auto mate = [](const char* fen, const char* line, int job) {
        return Found{{0, job, fen, line, 1, 1}, {1}, chess::WHITE, 10};
    };
    ASSERT_TRUE(c.submit(0, outcome({mate("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 0)})));
    ASSERT_TRUE(c.submit(1, outcome({mate("7k/5ppp/8/8/8/8/R7/6K1 w - - 2 2", "a2a8", 1)})));
    ASSERT_TRUE(c.submit(
        2, outcome({{{0, 2, "6k1/5ppp/8/8/8/8/R7/6K1 w - - 0 1", "a2a3 g8h8 a3a1 h8g8 a1a8", 3, 1},
                     {3},
                     chess::WHITE,
                     10}})));
    EXPECT_EQ(progress.puzzles().size(), 1u);
    // A resumed committer knows them too.
    Committer resumed(progress);
    ASSERT_TRUE(resumed.submit(3, outcome({mate("7k/5ppp/8/8/8/8/R7/6K1 w - - 2 2", "a2a8", 3)})));
    EXPECT_EQ(progress.puzzles().size(), 1u);
    // Two plies on by a pawn's move, which no two plies lead back from.
    ASSERT_TRUE(
        resumed.submit(4, outcome({mate("6k1/5ppp/8/8/8/8/7P/R5K1 w - - 0 1", "a1a8", 4)})));
    ASSERT_TRUE(resumed.submit(5, outcome({mate("7k/5ppp/8/8/8/7P/8/R5K1 w - - 0 2", "a1a8", 5)})));
    EXPECT_EQ(progress.puzzles().size(), 2u);
}

TEST_F(CommitterTest, TheSetsFilledBeforeAJobStayTheSameOnceItIsCommitted) {
    Committer c(progress);
    using std::chrono::milliseconds;
    EXPECT_TRUE(c.committedBefore(0, milliseconds(0)));
    EXPECT_FALSE(c.committedBefore(1, milliseconds(10)));
    const int quiet = puzzle::setCount(30);  // job quiet - 1 fills set 30
    for (int i = 0; i < quiet; ++i)
        ASSERT_TRUE(c.submit(
            i, outcome({found(kingsFen(100 + i, i % 2), {30}, 10, 0, chess::Color(i % 2), i)})));
    EXPECT_TRUE(c.committedBefore(quiet, milliseconds(0)));
    EXPECT_TRUE(c.filledBefore(quiet - 1).empty());
    EXPECT_EQ(c.filledBefore(quiet), std::set<int>{30});
    EXPECT_EQ(Committer(progress).filledBefore(quiet), std::set<int>{30});  // read back

    // Job 5's puzzle stands on its position for the jobs after it, whatever the move counters.
    const std::string placed = positionKey(kingsFen(105, true));
    EXPECT_FALSE(c.placedBefore(placed, 5));
    EXPECT_TRUE(c.placedBefore(placed, 6));
    std::string counters = kingsFen(105, true);
    counters.replace(counters.size() - 3, 3, "7 9");
    EXPECT_TRUE(Committer(progress).placedBefore(positionKey(counters), 6));  // read back
    EXPECT_FALSE(c.placedBefore(positionKey(kingsFen(99)), quiet));
}

TEST_F(CommitterTest, TheStatusLineNamesEverySet) {
    Committer c(progress);
    std::string s = c.status(0);
    EXPECT_NE(s.find("sets full 0/21"), std::string::npos) << s;
    EXPECT_NE(s.find(" 30:0"), std::string::npos) << s;
}

}  // namespace
