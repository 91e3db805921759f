// The end of a game by the rules: mate and stalemate, the three draws a player knows, each
// from positions of real play, and the cases that look like a draw but are none.
#include "chess/outcome.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chess/san.h"

namespace {

using namespace chess;

const char* const kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The position after the moves (SAN, spaces between), each checked legal; and the outcome
// after every move, so a case can say when the game ended.
struct Played {
    Position pos;
    std::vector<Outcome> after;
};

Played play(const char* fen, const char* moves) {
    Played p;
    EXPECT_TRUE(p.pos.setFen(fen)) << fen;
    std::istringstream in(moves);
    for (std::string san; in >> san;) {
        Move m = parseSan(p.pos, san);
        EXPECT_NE(m, MOVE_NONE) << san << " in " << p.pos.fen();
        if (m == MOVE_NONE) break;
        p.pos.makeMove(m);
        p.after.push_back(outcome(p.pos));
    }
    return p;
}

struct Case {
    const char* name;
    const char* fen;
    const char* moves;
    Outcome expected;
};

TEST(Outcome, AfterTheLastMoveOfRealPlay) {
    const Case cases[] = {
        {"fool's mate", kStart, "f3 e5 g4 Qh4#", Outcome::Checkmate},
        {"stalemate by a queen", "7k/8/5K2/8/8/8/8/6Q1 w - - 0 60", "Qg6", Outcome::Stalemate},
        {"knights out and back twice: the start a third time", kStart,
         "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8", Outcome::Repetition},
        {"the same squares twice over, but castling was lost between", kStart,
         "e4 e5 Ke2 Ke7 Ke1 Ke8 Ke2 Ke7 Ke1 Ke8", Outcome::Ongoing},
        {"and a third time without the rights", kStart,
         "e4 e5 Ke2 Ke7 Ke1 Ke8 Ke2 Ke7 Ke1 Ke8 Ke2 Ke7", Outcome::Repetition},
        {"the first of three had an en passant capture: only two count", kStart,
         "e4 Nc6 e5 d5 Nf3 Nb8 Ng1 Nc6 Nf3 Nb8 Ng1 Nc6", Outcome::Ongoing},
        {"a third without it", kStart,
         "e4 Nc6 e5 d5 Nf3 Nb8 Ng1 Nc6 Nf3 Nb8 Ng1 Nc6 Nf3 Nb8 Ng1 Nc6", Outcome::Repetition},
        {"a pawn move between: no repetition across it", kStart,
         "Nf3 Nf6 Ng1 Ng8 e3 e6 Nf3 Nf6 Ng1 Ng8", Outcome::Ongoing},
        {"fifty moves without a capture or a pawn move", "8/8/4k3/8/8/3K4/8/R7 w - - 99 80", "Ra2",
         Outcome::FiftyMoves},
        {"the ninety-ninth half-move is not yet the fiftieth move",
         "8/8/4k3/8/8/3K4/8/R7 w - - 98 80", "Ra2", Outcome::Ongoing},
        {"mate on the hundredth half-move stands", "k7/8/1K6/8/8/8/8/7R w - - 99 80", "Rh8#",
         Outcome::Checkmate},
        {"a pawn move on the hundredth resets the count", "8/8/4k3/8/8/3K4/4P3/R7 w - - 99 80",
         "e4", Outcome::Ongoing},
        {"the rook taken: king and bishop against king", "8/8/4k3/8/3r4/3K4/8/5B2 w - - 0 70",
         "Kxd4", Outcome::DeadMaterial},
        {"the queen taken: king and knight against king", "8/8/4k3/8/3q4/1N2K3/8/8 w - - 0 70",
         "Nxd4", Outcome::DeadMaterial},
        {"bare kings", "8/8/4k3/8/3r4/3K4/8/8 w - - 0 70", "Kxd4", Outcome::DeadMaterial},
        {"bishops of both sides on light squares", "8/8/4k3/1b6/3r4/3K4/8/5B2 w - - 0 70", "Kxd4",
         Outcome::DeadMaterial},
    };
    for (const Case& c : cases) {
        Played p = play(c.fen, c.moves);
        ASSERT_FALSE(p.after.empty()) << c.name;
        EXPECT_EQ(p.after.back(), c.expected) << c.name;
    }
}

TEST(Outcome, MaterialThatCanStillMateIsNoDraw) {
    const char* fens[] = {
        "8/8/4k3/8/8/3K4/8/4NN2 w - - 0 70",   // two knights: a mate exists
        "8/8/4k3/2b5/8/3K4/8/5B2 w - - 0 70",  // bishops on squares of both colours
        "8/8/4k3/2n5/8/3K4/8/5B2 w - - 0 70",  // bishop against knight
        "8/8/4k3/8/8/3K4/4P3/8 w - - 0 70",    // a pawn
    };
    for (const char* fen : fens) {
        Position pos;
        ASSERT_TRUE(pos.setFen(fen)) << fen;
        EXPECT_EQ(outcome(pos), Outcome::Ongoing) << fen;
    }
}

// The draw is declared on the move that makes it, not before: the knights' shuffle ends on
// its eighth half-move, and every earlier one leaves the game going on.
TEST(Outcome, TheRepetitionEndsTheGameOnTheMoveThatMakesIt) {
    Played p = play(kStart, "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8");
    ASSERT_EQ(p.after.size(), 8u);
    for (size_t i = 0; i + 1 < p.after.size(); ++i) EXPECT_EQ(p.after[i], Outcome::Ongoing) << i;
    EXPECT_EQ(p.pos.repetitions(), 2);
}

}  // namespace
