// The exact mate search on small positions: the shortest mate and its keys, escapes by capture,
// interposition and en passant, stalemate, promotions, a budget that gives up, and the
// solution line of a key.
#include "tools/puzzlegen/mate_prover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/movegen.h"

namespace {

using namespace puzzlegen;

// Checks the mate search against positions with known answers, in two tables and two
// single-position tests. The first table hands a position and a move limit to shortestMate and
// compares the verdict, the length and the keys. The second hands a key to mateLine and plays the
// returned line out on the board, asking shortestMate again at each later turn of the attacker.
// The single tests cover MateProver's answers for one move and for a whole position, keys that
// yield no line, and searches whose budget runs out.
struct Case {
    const char* name;
    const char* fen;
    // A ceiling for the search, not the expected length: the mate in 3 below is found with limits
    // of 3 and 4, and a limit of 2 gives No.
    int maxMoves;
    Verdict found;
    // Stays 0, with no keys, when the verdict is No; the test compares both in those cases too.
    int moves;
    std::vector<std::string> keys;
};

// The capture, interposition and en passant cases stop at one move, so their No means that the
// mate at once fails, not that no longer mate exists.
const Case kCases[] = {
    {"back-rank mate in 1", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3, Verdict::Yes, 1, {"a1a8"}},
    {"two rooks both mate",
     "6k1/5ppp/8/8/8/8/8/RR4K1 w - - 0 1",
     3,
     Verdict::Yes,
     1,
     {"a1a8", "b1b8"}},
    {"queen and rook promotions both mate",
     "k7/2P5/1K6/8/8/8/8/8 w - - 0 1",
     2,
     Verdict::Yes,
     1,
     {"c7c8q", "c7c8r"}},
    {"a capture of the checker", "6k1/5ppp/1n6/8/8/8/8/R5K1 w - - 0 1", 1, Verdict::No, 0, {}},
    {"an interposition", "6k1/3n1ppp/8/8/8/8/8/R5K1 w - - 0 1", 1, Verdict::No, 0, {}},
    {"the pawn's double step mates",
     "2B5/8/8/k1K5/8/8/1P6/3B4 w - - 0 1",
     2,
     Verdict::Yes,
     1,
     {"b2b4"}},
    {"the double step taken en passant",
     "2B5/8/8/k1K5/2p5/8/1P6/3B4 w - - 0 1",
     1,
     Verdict::No,
     0,
     {}},
    {"the queen's only hemming move stalemates",
     "k7/8/8/8/8/8/1Q6/7K w - - 0 1",
     2,
     Verdict::No,
     0,
     {}},
    {"mate in 2 by a quiet king move",
     "8/k2K4/8/1R6/PP6/8/8/8 w - - 1 63",
     3,
     Verdict::Yes,
     2,
     {"d7c7"}},
    {"two sacrifices both mate in 2",
     "3r2k1/5ppp/8/1Q6/8/8/8/4R1K1 w - - 0 1",
     3,
     Verdict::Yes,
     2,
     {"b5e8", "e1e8"}},
    {"mate in 3 with a promotion",
     "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130",
     3,
     Verdict::Yes,
     3,
     {"e5d6"}},
    {"asked for 4, the mate in 3 is found",
     "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130",
     4,
     Verdict::Yes,
     3,
     {"e5d6"}},
    {"mate in 3 not within 2", "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130", 2, Verdict::No, 0, {}},
};

TEST(MateProver, FindsTheShortestMateAndEveryKey) {
    for (const Case& c : kCases) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.name;
        MateSearch s = shortestMate(pos, c.maxMoves, 10000000);
        EXPECT_EQ(s.found, c.found) << c.name;
        EXPECT_EQ(s.moves, c.moves) << c.name;
        std::vector<std::string> keys;
        // UCI text keeps the promotion piece, so c7c8q and c7c8r count as two keys.
        for (chess::Move m : s.keys) keys.push_back(chess::moveToUci(m));
        // The order of the keys is not part of what is tested, so both lists are sorted before the
        // comparison.
        std::sort(keys.begin(), keys.end());
        std::vector<std::string> expected = c.keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected) << c.name;
    }
}

TEST(MateProver, AnswersForOneMoveAndGivesUpWhenTheBudgetIsSpent) {
    chess::Position pos;
    ASSERT_TRUE(pos.setFen("3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130"));
    MateProver prover(10000000);
    EXPECT_EQ(prover.moveMatesWithin(pos, pos.parseMove("e5d6"), 3), Verdict::Yes);
    // The same prover has just said Yes to this move within 3; that answer must not be carried
    // over to the shorter limit.
    EXPECT_EQ(prover.moveMatesWithin(pos, pos.parseMove("e5d6"), 2), Verdict::No);
    EXPECT_EQ(prover.moveMatesWithin(pos, pos.parseMove("g4h5"), 3), Verdict::No);
    EXPECT_EQ(prover.matesWithin(pos, 3), Verdict::Yes);
    // The position is the same after every question.
    EXPECT_EQ(pos.fen(), "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130");

    // A spent budget must come back as Unknown: No would deny a mate in 3 that is there.
    EXPECT_EQ(shortestMate(pos, 3, 50).found, Verdict::Unknown);
    EXPECT_EQ(MateProver(50).matesWithin(pos, 3), Verdict::Unknown);
}

struct LineCase {
    const char* name;
    const char* fen;
    const char* key;
    // The exact length of the mate, since the line is required to have 2 * moves - 1 plies.
    int moves;
    const char* line;  // the line chosen, for the cases where one choice is obvious
};

const LineCase kLines[] = {
    {"back-rank mate in 1", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 1, "a1a8"},
    {"a quiet king move, then the rook mates", "8/k2K4/8/1R6/PP6/8/8/8 w - - 1 63", "d7c7", 2,
     nullptr},
    {"the king steps to the side, one defence", "k7/8/2K5/8/8/8/8/7R w - - 0 1", "c6b6", 2,
     "c6b6 a8b8 h1h8"},
    {"mate in 3 with a promotion", "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130", "e5d6", 3, nullptr},
    {"two sacrifices, the queen's", "3r2k1/5ppp/8/1Q6/8/8/8/4R1K1 w - - 0 1", "b5e8", 2,
     "b5e8 d8e8 e1e8"},
};

// Every defence in the line holds out longest and every attacking move mates fastest: after
// each defence the shortest mate left is the rest of the line, and the line ends in mate.
TEST(MateProver, TheLineOfAKeyHoldsOutLongestAndMatesFastest) {
    for (const LineCase& c : kLines) {
        chess::Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.name;
        std::vector<chess::Move> line = mateLine(pos, pos.parseMove(c.key), c.moves, 10000000);
        // The attacker moves once more than the defender, so a mate in 3 takes 3 + 2 = 5 plies.
        ASSERT_EQ(int(line.size()), 2 * c.moves - 1) << c.name;
        std::string text;
        for (size_t i = 0; i < line.size(); ++i) {
            // At even plies after the first the attacker is to move, with i / 2 of its moves made.
            // In a mate in 3 the search must find 2 at i = 2 and 1 at i = 4. A smaller number
            // means a defence that gave way too soon, a larger one an attacking move that lost
            // time.
            if (i > 0 && i % 2 == 0) {
                EXPECT_EQ(shortestMate(pos, c.moves, 10000000).moves, c.moves - int(i) / 2)
                    << c.name << " after " << text;
            }
            if (i > 0) text += ' ';
            text += chess::moveToUci(line[i]);
            pos.makeMove(line[i]);
        }
        chess::MoveList replies;
        chess::generateLegal<chess::GEN_ALL>(pos, replies);
        // Having no legal reply could also be stalemate, so the check is required as well.
        EXPECT_TRUE(replies.size == 0 && pos.inCheck()) << c.name;
        if (c.line) {
            EXPECT_EQ(text, c.line) << c.name;
        }
        // The same line every time.
        chess::Position again;
        // By now pos stands at the end of the line, so the second call needs a board set up
        // afresh.
        ASSERT_TRUE(again.setFen(c.fen)) << c.name;
        EXPECT_EQ(mateLine(again, again.parseMove(c.key), c.moves, 10000000), line) << c.name;
    }
}

TEST(MateProver, NoLineForAKeyThatDoesNotMateInTimeOrABudgetSpent) {
    chess::Position pos;
    ASSERT_TRUE(pos.setFen("3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130"));
    EXPECT_TRUE(mateLine(pos, pos.parseMove("e5d6"), 2, 10000000).empty());
    EXPECT_TRUE(mateLine(pos, pos.parseMove("g4h5"), 3, 10000000).empty());
    // A spent budget gives the same empty line as a key that fails, so the result alone does not
    // tell the two apart.
    EXPECT_TRUE(mateLine(pos, pos.parseMove("e5d6"), 3, 5).empty());
    // A longer allowance still gives the mate in 3.
    EXPECT_EQ(mateLine(pos, pos.parseMove("e5d6"), 4, 10000000).size(), 5u);
}

}  // namespace
