// Basic endgame puzzles from the tables: only a unique fastest first move makes one, its line
// is best play ending in mate, and a stored puzzle that strays from best play fails.
#include "tools/puzzlegen/endgame_puzzles.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/puzzlegen/sources.h"

namespace {

using namespace puzzlegen;
using chess::Position;

std::optional<Puzzle> puzzleOf(const char* fen) {
    Position pos;
    EXPECT_TRUE(pos.setFen(fen)) << fen;
    std::optional<Found> f = tablePuzzle(pos, 7, 2);
    if (!f) return std::nullopt;
    EXPECT_EQ(f->sets, std::vector<int>{kBasicEndgameSet});
    EXPECT_EQ(f->puzzle.game, 7);
    EXPECT_EQ(f->side, pos.sideToMove());
    return f->puzzle;
}

TEST(EndgamePuzzles, OnlyAUniqueFastestFirstMoveMakesAPuzzle) {
    std::optional<Puzzle> rook = puzzleOf("k7/8/1K6/8/8/8/8/7R w - - 0 1");
    ASSERT_TRUE(rook);
    EXPECT_EQ(rook->solution, "h1h8");
    EXPECT_EQ(rook->mate, 1);
    // Qc8 and Qg8 both mate.
    EXPECT_FALSE(puzzleOf("k7/8/1K6/8/6Q1/8/8/8 w - - 0 1"));
    // The lone king to move has nothing to solve.
    EXPECT_FALSE(puzzleOf("5r2/8/8/2k5/8/3K4/8/8 w - - 0 1"));
    // Mate in 9, but the fifty-move rule draws first.
    EXPECT_TRUE(puzzleOf("5r2/8/8/2k5/8/3K4/8/8 b - - 0 1"));
    EXPECT_FALSE(puzzleOf("5r2/8/8/2k5/8/3K4/8/8 b - - 90 120"));
}

TEST(EndgamePuzzles, AStoredPuzzleHoldsOnlyWithBestPlay) {
    std::optional<Puzzle> p = puzzleOf("5r2/8/8/2k5/8/3K4/8/8 b - - 0 1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mate, 9);
    EXPECT_TRUE(tableProves(*p));
    Puzzle longer = *p;
    longer.mate = 10;
    EXPECT_FALSE(tableProves(longer));
    Puzzle cut = *p;
    cut.solution.resize(cut.solution.rfind(' '));
    EXPECT_FALSE(tableProves(cut)) << "a line that stops short of mate";
    // Kd2 instead of Kc2 or Kc3 shortens the mate by a move.
    Puzzle weak = *p;
    weak.solution = "f8e8 d3d2 c5c4 d2c2 e8e2 c2d1 c4d3 d1c1 d3c3 c1b1 e2e1 b1a2 e1c1 a2a3 c1a1";
    EXPECT_FALSE(tableProves(weak)) << "the lone king does not resist longest";
    weak.mate = 8;
    EXPECT_FALSE(tableProves(weak));
    Puzzle tactic = *p;
    tactic.mate = 0;
    EXPECT_FALSE(tableProves(tactic));
    Puzzle game{17, 3, "8/8/8/8/8/8/5k2/R3K3 w - - 0 1", "a1a2", 1, 5};
    EXPECT_FALSE(tableProves(game)) << "not a table ending by the look of it";
}

TEST(EndgamePuzzles, AJobsPuzzlesAreProvenSpreadAndRepeatable) {
    std::set<int> lengths;
    std::set<chess::Color> sides;
    for (int job = 0; job < 40; ++job) {
        std::mt19937_64 a = jobRandom(1, job), b = jobRandom(1, job);
        Outcome first = basicEndgameJob(a, job), again = basicEndgameJob(b, job);
        ASSERT_TRUE(first.complete);
        ASSERT_EQ(first.found.size(), again.found.size());
        for (size_t i = 0; i < first.found.size(); ++i) {
            const Found& f = first.found[i];
            EXPECT_EQ(f.puzzle.fen, again.found[i].puzzle.fen);
            EXPECT_EQ(f.puzzle.game, job);
            EXPECT_TRUE(tableProves(f.puzzle)) << f.puzzle.fen << ";" << f.puzzle.solution;
            lengths.insert(f.puzzle.mate);
            sides.insert(f.side);
        }
    }
    EXPECT_EQ(sides.size(), 2u);
    EXPECT_EQ(*lengths.begin(), 1);
    EXPECT_EQ(*lengths.rbegin(), 15);
}

}  // namespace
