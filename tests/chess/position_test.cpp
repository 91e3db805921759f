// The position: incremental keys and FEN agree with a fresh set-up, rejected FENs change
// nothing, debug builds stop on squares, pieces and moves that are not real, and dropping the
// history no draw rule reaches changes no draw.
#include <gtest/gtest.h>

#include <random>

#include "tests/fixtures/random_moves.h"

namespace {

using namespace chess;

const char* const START_FENS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/2P5/8/8/8/8/5kp1/K7 w - - 0 1",  // promotions on both sides
};

// After every move of random games, the key, the checkers and the FEN are what a position
// set up from that FEN has; unmaking every move restores the start exactly.
TEST(Position, MovesKeepKeysAndFenInStepWithAFreshSetUp) {
    std::mt19937 rng(11);
    for (const char* fen : START_FENS) {
        for (int game = 0; game < 10; ++game) {
            Position pos;
            ASSERT_TRUE(pos.setFen(fen));
            const std::string startFen = pos.fen();
            const Key startKey = pos.key();
            std::vector<Move> played;
            for (int ply = 0; ply < 80; ++ply) {
                Move m = playRandomMove(pos, rng);
                if (m == MOVE_NONE) break;
                played.push_back(m);
                Position fresh;
                ASSERT_TRUE(fresh.setFen(pos.fen())) << pos.fen();
                ASSERT_EQ(fresh.key(), pos.key()) << pos.fen() << " after " << moveToUci(m);
                ASSERT_EQ(fresh.checkers(), pos.checkers()) << pos.fen();
                ASSERT_EQ(fresh.fen(), pos.fen());
            }
            while (!played.empty()) {
                pos.unmakeMove(played.back());
                played.pop_back();
            }
            EXPECT_EQ(pos.fen(), startFen);
            EXPECT_EQ(pos.key(), startKey);
        }
    }
}

TEST(Position, RejectedFenChangesNothingAndSaysWhy) {
    const char* bad[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",            // seven ranks
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // nine squares
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1",   // unknown letter
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w KQkq - 0 1",   // no white king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",   // side
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkz - 0 1",   // castling letter
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq j9 0 1",  // en passant square
        "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",  // the side not to move is in check
        "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",   // pawn on the last rank
    };
    Position pos;
    pos.makeMove(pos.parseMove("g1f3"));
    const std::string before = pos.fen();
    for (const char* fen : bad) {
        std::string why;
        EXPECT_FALSE(pos.setFen(fen, &why)) << fen;
        EXPECT_FALSE(why.empty()) << fen;
        EXPECT_EQ(pos.fen(), before) << fen;
    }
}

TEST(PositionDeathTest, DebugBuildsStopOnWhatIsNotASquarePieceOrMove) {
#ifdef NDEBUG
    GTEST_SKIP() << "the asserts are compiled out of this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Position pos;
    EXPECT_DEATH((void)pos.pieceOn(64), "isSquare");
    EXPECT_DEATH((void)makeSquare(8, 0), "");
    EXPECT_DEATH((void)typeOf(NO_PIECE), "isPiece");
    EXPECT_DEATH(pos.makeMove(MOVE_NONE), "isMove");
    EXPECT_DEATH(pos.makeMove(makeMove(makeSquare(4, 6), makeSquare(4, 4))),
                 "stm");                                                           // black's pawn
    EXPECT_DEATH(pos.makeMove(makeMove(makeSquare(4, 3), makeSquare(4, 4))), "");  // empty square
}

// Random games of kings and rooks walking between pawns, so that positions repeat across the
// whole reach of the fifty-move rule; a pawn move or a capture resets it after 60 to 110 plies.
TEST(Position, DroppingTheHistoryNoDrawRuleReachesChangesNoDraw) {
    const char* starts[] = {
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
        "r3k3/pppppppp/8/8/8/8/PPPPPPPP/4K2R w Kq - 0 1",
    };
    std::mt19937 rng(7);
    int repetitions = 0;
    for (const char* fen : starts) {
        Position full, trimmed;
        ASSERT_TRUE(full.setFen(fen));
        ASSERT_TRUE(trimmed.setFen(fen));
        int resetAt = 60;
        for (int ply = 0; ply < 6000; ++ply) {
            MoveList list;
            generateLegal<GEN_ALL>(full, list);
            if (list.size == 0 || full.insufficientMaterial()) break;
            std::vector<Move> quiet, resets;
            for (Move m : list)
                (full.isTactical(m) || typeOf(full.movedPiece(m)) == PAWN ? resets : quiet)
                    .push_back(m);
            const bool reset = quiet.empty() || (!resets.empty() && full.rule50() >= resetAt);
            const std::vector<Move>& from = reset ? resets : quiet;
            Move m = from[rng() % from.size()];
            if (reset) resetAt = 60 + int(rng() % 50);
            full.makeMove(m);
            trimmed.makeMove(m);
            trimmed.dropUnreachableHistory();
            ASSERT_EQ(trimmed.fen(), full.fen());
            for (int searchPly : {0, 1, 4, 9, 100}) {
                ASSERT_EQ(trimmed.isDraw(searchPly), full.isDraw(searchPly))
                    << fen << ", ply " << ply << ", search ply " << searchPly;
                repetitions += full.isDraw(searchPly) && full.rule50() < 100;
            }
        }
    }
    EXPECT_GT(repetitions, 100);  // the games did repeat positions
}

}  // namespace
