// The moves of a game stored by an older build, read from its move list.
#include "game/state/older_list.h"

#include <gtest/gtest.h>

namespace {

// After 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.O-O d6 6.Nbd2 O-O, and the same with
// 6.Nfd2: the short form writes both 6.Nd2.
constexpr char kNbd2[] = "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/3P1N2/PPPN1PPP/R1BQ1RK1 w - - 2 7";
// Here the knight from f3 stands on d2 and b1 is still occupied; in kNbd2 it is the other way
// round.
constexpr char kNfd2[] = "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/3P4/PPPN1PPP/RNBQ1RK1 w - - 2 7";
// Castling is written as the king's own move, e1g1, and a promotion adds its letter at the end, as
// in e7f8q.
constexpr char kMoves[] = "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5 e1g1 d7d6 b1d2 e8g8";

TEST(OlderList, TheMovesAreReadInEitherFormAndLeadToTheStoredPosition) {
    struct Case {
        const char *name, *list, *fen, *moves;
    };
    // The second and third cases have the same list, and the stored position alone decides which
    // knight 6.Nd2 means. Numbers that begin again or repeat for Black must not disturb the order
    // of the moves.
    const Case cases[] = {
        {"SAN", " 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.O-O d6 6.Nbd2 O-O", kNbd2, kMoves},
        {"short form", " 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.0-0 d6 6.Nd2 0-0", kNbd2, kMoves},
        {"the other knight", " 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.0-0 d6 6.Nd2 0-0", kNfd2,
         "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5 e1g1 d7d6 f3d2 e8g8"},
        {"numbers begun again", " 1.e4 e5 2.Nf3 Nc6 1.Bc4 Nf6 2.d3 Bc5 1.0-0 d6 2.Nd2 0-0", kNbd2,
         kMoves},
        {"black's number", " 1.e4 1... e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.O-O d6 6.Nbd2 O-O", kNbd2,
         kMoves},
        {"check marks and a promotion", " 1.h4 g5 2.hxg5 Nf6 3.gxf6 Rg8 4.fxe7 Rg6 5.exf8=Q+ Kxf8",
         "rnbq1k2/pppp1p1p/6r1/8/8/8/PPPPPPP1/RNBQKBNR w KQ - 0 6",
         "h2h4 g7g5 h4g5 g8f6 g5f6 h8g8 f6e7 g8g6 e7f8q e8f8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const std::optional<game::GameState> g = game::resumeFromList(c.list, c.fen, &why);
        ASSERT_TRUE(g) << why;
        EXPECT_EQ(g->storedMoves(), c.moves);
        EXPECT_TRUE(g->userToMove());
        EXPECT_TRUE(g->brokenInvariant().empty());
    }
}

TEST(OlderList, AListThatIsNotThisGamesGivesNothingAndSaysWhy) {
    struct Case {
        const char *name, *list, *fen, *why;
    };
    // The number in a reason counts single moves, not pairs: in 1.e4 e5 2.Ke3 the king's move is
    // the third. A list starting at 7.Re1 fails at move 1, since it is read from the opening
    // position.
    const Case cases[] = {
        {"elsewhere", " 1.e4 e5 2.Nf3 Nc6", kNbd2,
         "the moves lead elsewhere than the stored position"},
        {"an illegal move", " 1.e4 e5 2.Ke3", kNbd2, "move 3 is no legal move there"},
        {"words", "pawn to king four", kNbd2, "move 1 is no legal move there"},
        {"a result", " 1.e4 e5 1-0", kNbd2, "move 3 is no legal move there"},
        {"empty", "  ", kNbd2, "the list names no move"},
        {"the tail of a list", " 7.Re1 Bg4 8.h3", kNbd2, "move 1 is no legal move there"},
        {"a broken position", " 1.e4 e5", "rnbqkbnr/pppp1ppp/8 w", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case keeps an earlier reason from satisfying the last check.
        std::string why;
        EXPECT_FALSE(game::resumeFromList(c.list, c.fen, &why));
        // An empty expected reason leaves the wording open; the check after it still demands that
        // some reason is given.
        if (*c.why) {
            EXPECT_EQ(why, c.why);
        }
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
