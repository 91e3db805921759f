// The exact mate search on small positions: the shortest mate and its keys, escapes by capture,
// interposition and en passant, stalemate, promotions, and a budget that gives up.
#include "tools/puzzlegen/mate_prover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace puzzlegen;

struct Case {
    const char* name;
    const char* fen;
    int maxMoves;
    Verdict found;
    int moves;
    std::vector<std::string> keys;
};

const Case kCases[] = {
    {"back-rank mate in 1", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3, Verdict::Yes, 1, {"a1a8"}},
    {"two rooks both mate",
     "6k1/5ppp/8/8/8/8/8/RR4K1 w - - 0 1",
     3,
     Verdict::Yes,
     1,
     {"a1a8", "b1b8"}},
    {"queen and rook promotions both mate",
     "k7/2P5/1K6/8/8/8/8/8 w - - 0 1",
     2,
     Verdict::Yes,
     1,
     {"c7c8q", "c7c8r"}},
    {"a capture of the checker", "6k1/5ppp/1n6/8/8/8/8/R5K1 w - - 0 1", 1, Verdict::No, 0, {}},
    {"an interposition", "6k1/3n1ppp/8/8/8/8/8/R5K1 w - - 0 1", 1, Verdict::No, 0, {}},
    {"the pawn's double step mates",
     "2B5/8/8/k1K5/8/8/1P6/3B4 w - - 0 1",
     2,
     Verdict::Yes,
     1,
     {"b2b4"}},
    {"the double step taken en passant",
     "2B5/8/8/k1K5/2p5/8/1P6/3B4 w - - 0 1",
     1,
     Verdict::No,
     0,
     {}},
    {"the queen's only hemming move stalemates",
     "k7/8/8/8/8/8/1Q6/7K w - - 0 1",
     2,
     Verdict::No,
     0,
     {}},
    {"mate in 2 by a quiet king move",
     "8/k2K4/8/1R6/PP6/8/8/8 w - - 1 63",
     3,
     Verdict::Yes,
     2,
     {"d7c7"}},
    {"two sacrifices both mate in 2",
     "3r2k1/5ppp/8/1Q6/8/8/8/4R1K1 w - - 0 1",
     3,
     Verdict::Yes,
     2,
     {"b5e8", "e1e8"}},
    {"mate in 3 with a promotion",
     "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130",
     3,
     Verdict::Yes,
     3,
     {"e5d6"}},
    {"asked for 4, the mate in 3 is found",
     "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130",
     4,
     Verdict::Yes,
     3,
     {"e5d6"}},
    {"mate in 3 not within 2", "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130", 2, Verdict::No, 0, {}},
};

TEST(MateProver, FindsTheShortestMateAndEveryKey) {
    for (const Case& c : kCases) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.name;
        MateSearch s = shortestMate(pos, c.maxMoves, 10000000);
        EXPECT_EQ(s.found, c.found) << c.name;
        EXPECT_EQ(s.moves, c.moves) << c.name;
        std::vector<std::string> keys;
        for (chess::Move m : s.keys) keys.push_back(chess::moveToUci(m));
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.name;
    }
}

TEST(MateProver, AnswersForOneMoveAndGivesUpWhenTheBudgetIsSpent) {
    chess::Position pos;
    ASSERT_TRUE(pos.setFen("3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130"));
    MateProver prover(10000000);
    EXPECT_EQ(prover.moveMatesWithin(pos, pos.parseMove("e5d6"), 3), Verdict::Yes);
    EXPECT_EQ(prover.moveMatesWithin(pos, pos.parseMove("e5d6"), 2), Verdict::No);
    EXPECT_EQ(prover.moveMatesWithin(pos, pos.parseMove("g4h5"), 3), Verdict::No);
    EXPECT_EQ(prover.matesWithin(pos, 3), Verdict::Yes);
    // The position is the same after every question.
    EXPECT_EQ(pos.fen(), "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130");

    EXPECT_EQ(shortestMate(pos, 3, 50).found, Verdict::Unknown);
    EXPECT_EQ(MateProver(50).matesWithin(pos, 3), Verdict::Unknown);
}

}  // namespace
