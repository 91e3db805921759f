// A position that forgets the history no draw rule reaches judges draws as one that keeps all.
#include <gtest/gtest.h>

#include <random>

#include "movegen.h"

namespace {

using namespace eng;

// Random games of kings and rooks walking between pawns, so that positions repeat across the
// whole reach of the fifty-move rule; a pawn move or a capture resets it after 60 to 110 plies.
TEST(History, DroppingWhatNoDrawRuleReachesChangesNoDraw) {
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
