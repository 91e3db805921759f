// The theme rules on small hand-made positions: each line finds the themes it shows and no
// pattern it lacks.
#include "tools/puzzlegen/themes.h"

#include <gtest/gtest.h>

namespace {

using namespace puzzlegen;

struct ThemeCase {
    const char* fen;
    const char* line;
    std::vector<std::string> themes;
};

const ThemeCase kCases[] = {
    // A rook mates on the back rank, the king shut in by its pawns.
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", {"mate", "backRankMate", "endgame"}},
    // The same with h7 gone: the king walks out, no mate.
    {"6k1/5pp1/7p/8/8/8/8/R5K1 w - - 0 1", "a1a8", {"endgame"}},
    // The king's own rook and pawns leave it no square: smothered.
    {"6rk/6pp/8/6N1/8/8/8/6K1 w - - 0 1", "g5f7", {"mate", "knightMate", "endgame"}},
    // A pawn steps up and mates, its king guarding it.
    {"7k/5K1p/6P1/8/8/8/8/8 w - - 0 1", "g6g7", {"mate", "pawnMate", "endgame"}},
    // The knight checks the king and hits the queen; the queen falls.
    {"q3k3/8/8/3N4/8/8/8/4K3 w - - 0 1", "d5c7 e8d7 c7a8", {"fork", "endgame"}},
    // A free rook taken first: the puzzle is that rook, not the fork that follows.
    {"q3k3/p7/7r/3N4/8/8/8/K6R w - - 0 1", "h1h6 a7a6 d5c7 e8d7 c7a8", {"hangingPiece", "endgame"}},
    // The knight takes a free bishop with check and hits the rook: a fork all the same.
    {"r3k3/2b5/8/3N4/8/8/8/7K w - - 0 1", "d5c7 e8d8 c7a8", {"fork", "hangingPiece", "endgame"}},
    // The queen takes a free rook with check and then a loose pawn it also hit: a pawn won
    // beside a check is no fork.
    {"r3k3/1p6/8/8/8/8/8/Q5K1 w - - 0 1", "a1a8 e8e7 a8b7", {"hangingPiece", "endgame"}},
    // The knight pinned to its king cannot run from the pawn.
    {"4k3/8/4n3/8/3P4/8/8/4RK2 w - - 0 1", "d4d5 e8d8 d5e6", {"pin", "quietMove", "endgame"}},
    // Taking a defended knight with the rook gives the exchange.
    {"4k3/4n3/8/8/8/8/5P2/4RK2 w - - 0 1", "e1e7 e8e7", {"sacrifice", "pin", "endgame"}},
    // The check along the fifth rank wins the queen behind the king.
    {"8/8/8/3k3q/8/8/8/R3K3 w - - 0 1", "a1a5 d5e4 a5h5", {"skewer", "endgame"}},
    // A pawn behind the king is no skewer's prize.
    {"8/8/8/3k3p/8/8/8/R3K3 w - - 0 1", "a1a5 d5e4 a5h5", {"endgame"}},
    // The knight steps off the file and the rook behind it checks.
    {"4k3/8/8/8/4N3/8/8/4R1K1 w - - 0 1", "e4d6 e8d8 d6f7", {"discoveredAttack", "endgame"}},
    {"8/5P1k/8/8/8/8/8/6K1 w - - 0 1", "f7f8q", {"promotion", "endgame"}},
    // A knight no one guards is taken.
    {"4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", {"hangingPiece", "endgame"}},
    // A pawn steps where a pawn takes it; with a pawn behind it, it is only traded.
    {"4k3/8/8/5p2/8/8/4P3/4K3 w - - 0 1", "e2e4", {"sacrifice", "quietMove", "endgame"}},
    {"4k3/8/8/5p2/8/3P4/4P3/4K3 w - - 0 1", "e2e4", {"quietMove", "endgame"}},
    // The knight steps where a pawn guards, but the rook's discovered check leaves the pawn
    // no time to take it: no sacrifice.
    {"1R2N2k/4pp2/6p1/p5Pp/7P/1P6/8/6K1 w - - 6 48",
     "e8f6 h8g7 b8g8",
     {"mate", "discoveredAttack", "endgame"}},
    // The same knight offered with the rook away: the pawn may take it.
    {"4N2k/4pp2/6p1/p5Pp/7P/1P6/8/1R4K1 w - - 6 48", "e8f6", {"sacrifice", "quietMove", "endgame"}},
    // A bishop for a knight is no sacrifice.
    {"4k3/5p2/4n3/8/2B5/8/8/4K3 w - - 0 1", "c4e6 f7e6", {"endgame"}},
    // The queen goes where a pawn takes it.
    {"3k4/8/8/3p4/8/8/8/4Q1K1 w - - 0 1", "e1e4", {"sacrifice", "quietMove", "endgame"}},
    // King and queen against the king, a quiet queen move.
    {"7k/8/8/8/8/8/8/KQ6 w - - 0 1", "b1b7", {"basicEndgame", "quietMove", "endgame"}},
    // Black to move: the same back-rank mate mirrored.
    {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "a8a1", {"mate", "backRankMate", "endgame"}},
    // Where each rule stops. A pawn pinned to its king and taken is no pin.
    {"4k3/8/4p3/8/3P4/8/8/4RK2 w - - 0 1", "d4d5 e8d8 d5e6", {"quietMove", "endgame"}},
    // The knight hits a loose rook and a loose pawn: a piece and a pawn are no fork.
    {"7k/8/r3p3/8/4N3/8/8/4K3 w - - 0 1", "e4c5 h8g8 c5a6", {"quietMove", "endgame"}},
    // The knight steps off the file and the rook behind it hits a loose pawn: no discovery.
    {"4k3/8/8/4p3/8/8/4N3/4R1K1 w - - 0 1", "e2c3 e8d7 e1e5", {"quietMove", "endgame"}},
    // The king steps out of a check: forced, not quiet.
    {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1e2", {"endgame"}},
    // Themes of the solver's later moves count: the knight's step two moves on unmasks the
    // rook on the queen, and the queen goes where the bishop takes it on the second move.
    {"4k3/4q3/8/8/4N3/8/8/4R1K1 w - - 0 1",
     "g1g2 e8d8 e4g3",
     {"discoveredAttack", "quietMove", "endgame"}},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "e2e4 d7d5 d1g4",
     {"sacrifice", "quietMove"}},
    // Sacrifices and discoveries count anywhere along the line: the knight unmasks the rook on
    // the queen at the solver's fourth move, and goes where a knight takes it for nothing.
    {"4k3/4q3/8/8/4N3/8/8/4R1K1 w - - 0 1",
     "g1g2 e8d8 g2h2 d8c8 h2g2 c8d8 e4g3",
     {"discoveredAttack", "quietMove", "endgame"}},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     "b1c3 b8c6 g1f3 g8f6 a2a3 a7a6 f3e5",
     {"sacrifice", "quietMove"}},
    // A full board is no ending; a quiet opening move is just quiet.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", {"quietMove"}},
};

TEST(Themes, HandMadePositionsShowTheirThemesOnly) {
    for (const ThemeCase& c : kCases) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        std::vector<chess::Move> line;
        ASSERT_TRUE(parseLine(pos, c.line, line)) << c.fen;
        EXPECT_EQ(themeNames(findThemes(pos, line)), c.themes) << c.fen << " " << c.line;
    }
}

TEST(Themes, MateCountsTheSolversMovesAndMaterialGainIsNet) {
    chess::Position pos;
    ASSERT_TRUE(pos.setFen("q3k3/8/8/3N4/8/8/8/4K3 w - - 0 1"));
    std::vector<chess::Move> line;
    ASSERT_TRUE(parseLine(pos, "d5c7 e8d7 c7a8", line));
    Themes t = findThemes(pos, line);
    EXPECT_EQ(t.materialGain, chess::PIECE_VALUE[chess::QUEEN]);
    EXPECT_FALSE(t.mate);
    EXPECT_EQ(t.mateMoves, 0);

    ASSERT_TRUE(pos.setFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
    line.clear();
    ASSERT_TRUE(parseLine(pos, "a1a8", line));
    EXPECT_EQ(findThemes(pos, line).mateMoves, 1);
}

TEST(Themes, AnIllegalMoveStopsTheLineAndAnEmptyLineFindsNothing) {
    chess::Position pos;
    std::vector<chess::Move> line;
    EXPECT_FALSE(parseLine(pos, "e2e4 e2e4", line));
    EXPECT_EQ(line.size(), 1u);
    EXPECT_TRUE(themeNames(findThemes(pos, {})).empty());
}

TEST(Themes, APlainRecaptureTakesBackToAboutLevel) {
    struct Case {
        const char* fen;
        const char* move;
        bool recapture;
    } cases[] = {
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", true},     // a knight down, takes back
        {"4k3/7p/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", true},    // and a pawn: level again
        {"4k3/8/8/3n4/4P3/8/8/1N2K3 w - - 0 1", "e4d5", false},  // level before: a piece won
        {"1r2k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", false},  // still a rook down after
        {"4k3/8/8/3n4/8/8/3P4/4K3 w - - 0 1", "d2d4", false},    // no capture
    };
    for (const Case& c : cases) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        EXPECT_EQ(isPlainRecapture(pos, pos.parseMove(c.move)), c.recapture) << c.fen;
    }
}

TEST(Themes, MatingMovesAreCountedByTheRules) {
    chess::Position pos;
    ASSERT_TRUE(pos.setFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
    EXPECT_EQ(matingMoveCount(pos), 1);
    ASSERT_TRUE(pos.setFen("6k1/5ppp/8/8/8/8/8/RR4K1 w - - 0 1"));  // either rook mates
    EXPECT_EQ(matingMoveCount(pos), 2);
    ASSERT_TRUE(pos.setFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    EXPECT_EQ(matingMoveCount(pos), 0);
}

}  // namespace
