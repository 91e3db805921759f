#include "game/board_view.h"

#include <gtest/gtest.h>

using namespace boardview;

TEST(BoardView, FrameNames) {
    EXPECT_EQ(squareFrame(true, 3), "boardw_3.png");
    EXPECT_EQ(squareFrame(false, 1), "boardb_1.png");
    EXPECT_EQ(pieceFrame('P', 2), "wp_2.png");
    EXPECT_EQ(pieceFrame('q', 6), "q_6.png");
    EXPECT_FALSE(isLight(1, 1));
    EXPECT_TRUE(isLight(1, 2));
}

namespace {
// Within a float's rounding: compilers may fuse the multiply and add (aarch64 does).
void expectNear(platform::Vec2 a, platform::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}
}  // namespace

TEST(BoardView, PointsFlipAndTouches) {
    SquarePoints points({480, 800}, 54);
    expectNear(points.at(1, 1), {51, 288});
    expectNear(points.at(8, 8), {429, 666});
    EXPECT_EQ(points.squareAt({51 + 20, 288 - 20}, 49.5f), (game::Square{1, 1}));
    EXPECT_EQ(points.squareAt({51 + 27, 288}, 49.5f), std::nullopt);  // in the gap
    // Overlapping boxes: the later file wins, the first rank within it.
    EXPECT_EQ(points.squareAt({78, 315}, 66), (game::Square{2, 1}));
    SquarePoints flipped = points;
    flipped.flip();
    EXPECT_EQ(flipped.at(1, 1), points.at(8, 8));
    EXPECT_EQ(flipped.at(5, 2), points.at(4, 7));
    flipped.flip();
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) EXPECT_EQ(flipped.at(f, r), points.at(f, r));
}
