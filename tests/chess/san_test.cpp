// Standard algebraic notation: how each kind of move is written, and that every legal move's
// text reads back as that move and no other.
#include "chess/san.h"

#include <gtest/gtest.h>

#include <random>

#include "chess/movegen.h"

namespace {

using namespace chess;

// One row is checked in both directions, so `san` must be the exact text toSan writes, check and
// mate signs included, and not merely a text that parseSan accepts.
struct SanCase {
    const char* fen;
    const char* uci;
    const char* san;
};

// The three queens on a1, a3 and c1 all reach b2: a1 shares its file with a3 and its rank with c1,
// so neither alone is enough. In the pin row the bishop on b4 holds the d2 knight to its king, so
// only legal rivals count and g1 needs no file. The queen made on e8 gives no check, as the rook
// on f8 stands between it and the king.
const SanCase CASES[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", "e4"},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", "Nf3"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"4k3/8/8/8/8/8/K7/R6R w - - 0 1", "a1d1", "Rad1"},      // told apart by file
    {"7k/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},      // by rank
    {"8/7k/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2"},   // by both
    {"4k3/8/8/8/1b6/8/3N4/4K1N1 w - - 0 1", "g1f3", "Nf3"},  // the other knight is pinned
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},   // en passant
    {"5r1k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q"},
    {"5r1k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7f8n", "exf8=N"},
    {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8+"},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", "Qxf7#"},
};

TEST(San, EachKindOfMoveIsWrittenAsUsual) {
    for (const SanCase& c : CASES) {
        Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        Move m = pos.parseMove(c.uci);
        // Stops at a mistyped row, which would otherwise look like a failure of the notation.
        ASSERT_NE(m, MOVE_NONE) << c.fen << " " << c.uci;
        EXPECT_EQ(toSan(pos, m), c.san) << c.fen << " " << c.uci;
        EXPECT_EQ(parseSan(pos, c.san), m) << c.fen << " " << c.san;
    }
}

TEST(San, ReadsCommonVariantsAndRefusesWhatIsNotLegal) {
    Position castling;
    ASSERT_TRUE(castling.setFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    EXPECT_EQ(parseSan(castling, "0-0"), castling.parseMove("e1g1"));
    Position promotion;
    ASSERT_TRUE(promotion.setFen("5r1k/4P3/8/8/8/8/8/4K3 w - - 0 1"));
    // The equals sign before the promoted piece may be left out.
    EXPECT_EQ(parseSan(promotion, "e8Q"), promotion.parseMove("e7e8q"));
    EXPECT_EQ(parseSan(promotion, "exf8=N!?"), promotion.parseMove("e7f8n"));
    Position start;
    // The knight gives no check from f3, so a wrong check sign is passed over, not refused.
    EXPECT_EQ(parseSan(start, "Nf3+"), start.parseMove("g1f3"));
    EXPECT_EQ(parseSan(start, "e5"), MOVE_NONE);
    EXPECT_EQ(parseSan(start, "Ke2"), MOVE_NONE);
    EXPECT_EQ(parseSan(start, ""), MOVE_NONE);
}

// In positions of random games, every legal move has a text that names it alone.
TEST(San, EveryLegalMoveReadsBackAsItself) {
    // A fixed seed, with a plain remainder to pick the moves, repeats the same games on each run,
    // so a failure can be replayed.
    std::mt19937 rng(3);
    int positions = 0;
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "8/2P5/8/8/8/8/5kp1/K7 w - - 0 1"}) {
        for (int game = 0; game < 3; ++game) {
            Position pos;
            ASSERT_TRUE(pos.setFen(fen));
            for (int ply = 0; ply < 40; ++ply, ++positions) {
                MoveList list;
                generateLegal<GEN_ALL>(pos, list);
                // Mate or stalemate ends the game here, which also keeps the remainder below from
                // dividing by zero.
                if (!list.size) break;
                for (Move m : list)
                    ASSERT_EQ(parseSan(pos, toSan(pos, m)), m) << pos.fen() << " " << toSan(pos, m);
                pos.makeMove(list.moves[rng() % list.size]);
            }
        }
    }
    // The loops allow at most 3 * 3 * 40 = 360 positions; the bound fails the test if games end so
    // early that little was checked.
    EXPECT_GT(positions, 200);
}

// Each move is parsed in the position the earlier ones lead to, while `start` stays unplayed
// because sanMovePairs numbers from it.
std::vector<std::string> pairsAfter(const char* fen, const std::vector<std::string>& uci) {
    Position start;
    EXPECT_TRUE(start.setFen(fen)) << fen;
    Position pos = start;
    std::vector<Move> moves;
    for (const std::string& u : uci) {
        moves.push_back(pos.parseMove(u));
        EXPECT_NE(moves.back(), MOVE_NONE) << u;
        pos.makeMove(moves.back());
    }
    return sanMovePairs(start, moves);
}

// Numbers come from the position's own move number, a first move of black gets its "...",
// and mate, castling and disambiguation are written as players write them.
TEST(San, MovePairsAreNumberedFromThePositionsOwnMove) {
    using V = std::vector<std::string>;
    EXPECT_EQ(pairsAfter(START_FEN, {}), V{});
    EXPECT_EQ(pairsAfter(START_FEN, {"f2f3", "e7e5", "g2g4", "d8h4"}), (V{"1.f3 e5", "2.g4 Qh4#"}));
    // The number rises after black's move: 14 for black's castling, then 15 for white's reply.
    EXPECT_EQ(pairsAfter("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 14", {"e8c8", "e1g1", "h8h1"}),
              (V{"14... O-O-O", "15.O-O Rh1+"}));
    EXPECT_EQ(pairsAfter("4k3/8/8/8/8/8/K7/R6R w - - 0 63", {"a1d1"}), V{"63.Rad1"});
    EXPECT_EQ(pairsAfter("r3k3/8/8/8/8/8/8/4K3 b - - 0 1", {"a8a1", "e1e2"}),
              (V{"1... Ra1+", "2.Ke2"}));
}

}  // namespace
