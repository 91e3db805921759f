// The source positions of a job depend on the seed and the job number alone.
#include "tools/puzzlegen/sources.h"

#include <gtest/gtest.h>

#include "chess/position.h"

namespace {

using namespace puzzlegen;

TEST(Sources, AJobsRandomNumbersFollowFromTheSeedAndTheJob) {
    auto a = jobRandom(7, 12), b = jobRandom(7, 12), c = jobRandom(7, 13), d = jobRandom(8, 12);
    uint64_t first = a();
    EXPECT_EQ(first, b());
    EXPECT_NE(first, c());
    EXPECT_NE(first, d());
}

TEST(Sources, LoneKingEndingsAreLegalWithTheStrongSideToMove) {
    auto rng = jobRandom(1, 24), again = jobRandom(1, 24);
    std::vector<std::string> fens = loneKingPositions(rng, 200);
    EXPECT_EQ(fens, loneKingPositions(again, 200));
    int black = 0;
    for (const std::string& fen : fens) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(fen)) << fen;
        chess::Color lone = ~pos.sideToMove();
        black += pos.sideToMove() == chess::BLACK;
        EXPECT_EQ(pos.pieces(lone), pos.pieces(lone, chess::KING)) << fen;
        EXPECT_FALSE(pos.attacked(pos.kingSquare(lone), pos.sideToMove(), pos.pieces())) << fen;
        chess::Bitboard bishops = pos.pieces(chess::BISHOP);
        if (bishops) {
            ASSERT_EQ(chess::popcount(bishops), 2) << fen;
            int s1 = chess::lsb(bishops), s2 = chess::lsb(bishops & (bishops - 1));
            EXPECT_NE((s1 / 8 + s1 % 8) % 2, (s2 / 8 + s2 % 8) % 2)
                << "same-coloured bishops " << fen;
        }
    }
    EXPECT_GT(black, 50);
    EXPECT_LT(black, 150);
}

}  // namespace
