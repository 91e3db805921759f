// The moves off a game a weaker player could make, and the quick theme tests of the positions
// they reach, on small hand-made positions.
#include "tools/puzzlegen/blunders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace puzzlegen;
using chess::Move;
using chess::Position;

// Compares UCI text, so a test can name a move without building one. An empty list offers nothing.
bool offers(const std::vector<Move>& moves, const std::string& uci) {
    return std::any_of(moves.begin(), moves.end(),
                       [&](Move m) { return chess::moveToUci(m) == uci; });
}

TEST(Blunders, TheAlternativesKeepTheirMaterialAndLeaveOutTheMovePlayed) {
    Position pos;
    ASSERT_TRUE(pos.setFen("4k3/8/8/4p3/8/8/8/3QK3 w - - 0 1"));
    const std::vector<Move> alts = plausibleAlternatives(pos, pos.parseMove("d1d2"));
    EXPECT_FALSE(offers(alts, "d1d2"));  // the game's own move
    EXPECT_FALSE(offers(alts, "d1d4"));  // the queen where the pawn takes it
    // The e5 pawn attacks d4 and f4, so d3 costs the queen nothing.
    EXPECT_TRUE(offers(alts, "d1d3"));
    EXPECT_TRUE(offers(alts, "e1e2"));
    // MOVE_NONE matches no move, so nothing is left out and d1d2 comes back.
    EXPECT_TRUE(offers(plausibleAlternatives(pos, chess::MOVE_NONE), "d1d2"));
}

struct HintCase {
    const char* fen;
    ThemeHints expected;
    const char* why;
};

// sacrificeMate is not set here and keeps its default; it has a test of its own below.
ThemeHints hint(bool mate, bool skewer, bool fork, bool discovered) {
    ThemeHints h;
    h.shortMate = mate;
    h.skewer = skewer;
    h.fork = fork;
    h.discovered = discovered;
    return h;
}

// Several rows have a near twin that lacks the theme, which shows what the hint depends on. Ra8
// mates against pawns on f7, g7 and h7; a second rook on b1 adds Rb8, and moving the h-pawn to h6
// frees h7. Ra6 skewers king and queen, but not king and guarded pawn. Nc7 forks king and rook
// until a bishop on d8 covers c7.
const HintCase kHints[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", hint(false, false, false, false),
     "nothing at the start"},
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", hint(true, false, false, false),
     "the rook mates on the back rank"},
    {"6k1/5ppp/8/8/8/8/8/RR4K1 w - - 0 1", hint(false, false, false, false),
     "either rook mates: no unique key"},
    {"6k1/5pp1/7p/8/8/8/8/R5K1 w - - 0 1", hint(false, false, false, false),
     "the king has a square: no mate"},
    {"8/8/2k3q1/8/8/8/8/R6K w - - 0 1", hint(false, true, false, false),
     "a check along the sixth rank, the queen behind"},
    {"8/6p1/2k2p2/8/8/8/8/R6K w - - 0 1", hint(false, false, false, false),
     "behind the king only a guarded pawn"},
    {"r3k3/8/8/1N6/8/8/8/4K3 w - - 0 1", hint(false, false, true, false),
     "the knight checks and hits the rook"},
    {"r2bk3/8/8/1N6/8/8/8/4K3 w - - 0 1", hint(false, false, false, false),
     "the bishop guards the fork square"},
    {"4q1k1/8/8/8/4B3/8/8/4R1K1 w - - 0 1", hint(false, false, false, true),
     "the bishop leaves the file, the rook hits the queen"},
};

TEST(Blunders, TheHintsSeeTheThemesThePositionCouldHold) {
    for (const HintCase& c : kHints) {
        Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        const ThemeHints h = themeHints(pos);
        // All four flags are compared in every row, so a hint that fires for the wrong theme fails
        // as well as one that stays silent.
        EXPECT_EQ(h.shortMate, c.expected.shortMate) << c.why;
        EXPECT_EQ(h.skewer, c.expected.skewer) << c.why;
        EXPECT_EQ(h.fork, c.expected.fork) << c.why;
        EXPECT_EQ(h.discovered, c.expected.discovered) << c.why;
        EXPECT_EQ(h.any(), c.expected.any()) << c.why;
    }
}

}  // namespace

TEST(Blunders, ASacrificeMateIsAShortMateWhoseKeyGivesMaterialUp) {
    struct Case {
        const char* fen;
        bool shortMate, sacrificeMate;
    };
    // In the first position Qg8 is check and the knight on h6 guards g8, so the rook has to take.
    // It then shuts in its own king, and Nf7 mates. In the second, Ra8 mates at once from a square
    // nothing attacks. Both are short mates, so sacrificeMate adds to that flag and does not
    // replace it.
    const Case cases[] = {
        // The queen gives itself up on g8 and the knight mates: a smothered mate in two.
        {"5r1k/6pp/7N/8/2Q5/8/8/6K1 w - - 0 1", true, true},
        // A mate in one gives nothing up.
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", true, false},
    };
    for (const Case& c : cases) {
        Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        const ThemeHints h = themeHints(pos);
        EXPECT_EQ(h.shortMate, c.shortMate) << c.fen;
        EXPECT_EQ(h.sacrificeMate, c.sacrificeMate) << c.fen;
    }
}
