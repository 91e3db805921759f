// A themed mate holds on every line: after each defence as long as the best, a fastest mate in
// the pattern is left. Positions from games, as the generator found them.
#include "tools/puzzlegen/mate_patterns.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzlegen;

struct PatternCase {
    const char* fen;
    const char* key;
    int moves;
    MatePattern pattern;
    Verdict verdict;
};

const PatternCase kCases[] = {
    // The smothered mate at once, and no pawn mate.
    {"6rk/6pp/8/6N1/8/8/8/6K1 w - - 0 1", "g5f7", 1, MatePattern::Knight, Verdict::Yes},
    {"6rk/6pp/8/6N1/8/8/8/6K1 w - - 0 1", "g5f7", 1, MatePattern::Pawn, Verdict::No},
    // Qd7+ Kb8 Nc6#: every reply allows the knight's mate.
    {"r1k2b1r/1p1np3/p6p/3QN1pP/2p2B2/2P3P1/5P1K/R7 w - - 1 29", "d5d7", 2, MatePattern::Knight,
     Verdict::Yes},
    // The stored line ends with the knight, but a defence as long ends with another piece.
    {"2rq1k2/pppn4/3p2Q1/3N1Pb1/2P5/8/PP1B1PR1/2K5 w - - 3 27", "d2g5", 4, MatePattern::Knight,
     Verdict::No},
    // The pawn runs to a8 and mates whatever the defence.
    {"2k2r2/8/1BPR1p2/P5p1/7P/8/5K2/8 w - - 0 43", "a5a6", 4, MatePattern::Pawn, Verdict::Yes},
    // Rxf4 and Rf1 mate on the first rank, but a defence as long is mated elsewhere.
    {"2k2r2/ppp3p1/8/1PNp4/5B2/P1bP3p/R1P1b3/2K5 b - - 5 32", "f8f4", 2, MatePattern::BackRank,
     Verdict::No},
};

TEST(MatePatterns, APatternHoldsOnlyWhenEveryDefenceAsLongLeavesIt) {
    for (const PatternCase& c : kCases) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        const chess::Move key = pos.parseMove(c.key);
        ASSERT_NE(key, chess::MOVE_NONE) << c.fen;
        MateProver prover(20000000);
        EXPECT_EQ(patternOnEveryLine(pos, key, c.moves, c.pattern, prover), c.verdict) << c.fen;
    }
}

TEST(MatePatterns, TheSetsNameTheirPatterns) {
    MatePattern p;
    ASSERT_TRUE(patternOfSet(14, p));
    EXPECT_EQ(p, MatePattern::Knight);
    ASSERT_TRUE(patternOfSet(16, p));
    EXPECT_EQ(p, MatePattern::Pawn);
    ASSERT_TRUE(patternOfSet(12, p));
    EXPECT_EQ(p, MatePattern::BackRank);
    EXPECT_FALSE(patternOfSet(13, p));
    EXPECT_FALSE(patternOfSet(2, p));
}

}  // namespace
