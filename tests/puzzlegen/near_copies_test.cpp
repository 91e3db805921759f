// Puzzles near one another: on the other's line, or a move or two from its position.
#include "tools/puzzlegen/near_copies.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzlegen;

puzzle::Line line(const std::string& text) {
    std::string why;
    std::optional<puzzle::Line> l = puzzle::parseLineText(text, &why);
    EXPECT_TRUE(l) << text << ": " << why;
    return l.value_or(puzzle::Line{});
}

// A back-rank mate in one; the same two plies on (the rook a rank up, the king in the corner)
// and four plies on; and a longer way round whose line passes through the first.
const std::string kMate = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1 a1a8";
const std::string kTwoPlies = "7k/5ppp/8/8/8/8/R7/6K1 w - - 2 2 a2a8";
const std::string kFourPlies = "6k1/5ppp/8/8/8/R7/8/5K2 w - - 4 3 a3a8";
// Two plies on by a pawn's move and the king's, which no two plies lead back from.
const std::string kPawnOn = "6k1/5ppp/8/8/8/8/7P/R5K1 w - - 0 1 a1a8";
const std::string kPawnOnTwoPlies = "7k/5ppp/8/8/8/7P/8/R5K1 w - - 0 2 a1a8";
const std::string kRoundAbout = "6k1/5ppp/8/8/8/8/R7/6K1 w - - 0 1 a2a3 g8h8 a3a1 h8g8 a1a8";

TEST(NearCopies, TwoPliesOnOrOnTheLineIsNearAndFourPliesOffItIsNot) {
    const std::vector<puzzle::Line> puzzles = {line(kMate), line(kTwoPlies), line(kFourPlies),
                                               line(kRoundAbout)};
    EXPECT_EQ(nearCopies(puzzles),
              (std::vector<std::pair<size_t, size_t>>{{0, 1}, {1, 0}, {3, 0}}));
    EXPECT_TRUE(nearCopies({line(kMate), line(kFourPlies)}).empty());
}

TEST(NearCopies, TheIndexSeesANewPuzzleNearOneAddedEitherWay) {
    NearCopyIndex index;
    index.add(line(kMate));
    EXPECT_TRUE(index.nearAny(line(kTwoPlies)));  // its two plies lead back to the one added
    EXPECT_FALSE(index.nearAny(line(kFourPlies)));
    NearCopyIndex roundAbout;
    roundAbout.add(line(kRoundAbout));
    EXPECT_TRUE(roundAbout.nearAny(line(kMate)));  // on the added one's line
    EXPECT_FALSE(roundAbout.nearAny(line(kFourPlies)));
    NearCopyIndex pawn;
    pawn.add(line(kPawnOn));
    EXPECT_TRUE(pawn.nearAny(line(kPawnOnTwoPlies)));
    EXPECT_FALSE(pawn.nearAny(line(kMate)));
}

}  // namespace
