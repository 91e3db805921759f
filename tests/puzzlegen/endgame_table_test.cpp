// The endgame tables against known positions, the known longest mates, and the rules' own
// move generator: every position's distance follows from its moves' distances.
#include "tools/puzzlegen/endgame_table.h"

#include <gtest/gtest.h>

#include <random>

#include "chess/movegen.h"
#include "game/position.h"

namespace {

using namespace puzzlegen;
using chess::Position;

// Checks the endgame tables in three ways: fixed positions with known answers, the longest mate of
// each ending, and random positions whose distance is worked out again from their legal moves.
// endingOf picks the ending a position belongs to, and only then is that ending's table asked for
// matePlies. The random check takes the distances after each move from the same table, while mate
// and stalemate come from the move generator alone.
struct TableCase {
    const char* fen;
    // Half-moves to mate with best play: a mate in n by the side to move is 2n - 1, so mate in 7
    // is 13 and mate in 9 is 17. Zero means already mated.
    int plies;
    const char* why;
};

const TableCase kCases[] = {
    {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 1, "the rook mates on the back rank"},
    {"k6Q/8/1K6/8/8/8/8/8 b - - 0 1", 0, "the lone king is mated"},
    {"3R4/8/8/3K4/8/8/7k/8 w - - 0 1", 13, "K+R: mate in 7"},
    {"5r2/8/8/2k5/8/3K4/8/8 b - - 0 1", 17, "K+R, black strong: mate in 9"},
    {"8/8/8/4K1k1/4Q3/8/8/8 w - - 0 1", 5, "K+Q: mate in 3"},
    {"8/8/8/8/5kbK/4b3/8/8 b - - 0 1", 1, "K+B+B: a bishop mates"},
    {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", EndgameTable::NO_MATE, "stalemate"},
    {"k7/1R6/8/8/8/8/8/K7 b - - 0 1", EndgameTable::NO_MATE, "the king takes the rook"},
    {"8/8/8/8/3k4/8/1q6/K7 w - - 0 1", EndgameTable::NO_MATE, "the king takes the queen"},
    {"k7/1R6/2K5/8/8/8/8/8 b - - 0 1", EndgameTable::NO_MATE, "the rook is guarded: stalemate"},
};

TEST(EndgameTable, KnownPositions) {
    for (const TableCase& c : kCases) {
        Position pos;
        ASSERT_TRUE(pos.setFen(c.fen)) << c.fen;
        std::optional<Ending> ending = endingOf(pos);
        ASSERT_TRUE(ending) << c.fen;
        EXPECT_EQ(endgameTable(*ending).matePlies(pos), c.plies) << c.why << ": " << c.fen;
    }
}

TEST(EndgameTable, LongestMatesAreTheKnownOnes) {
    // Counted in moves, unlike matePlies, which counts half-moves.
    EXPECT_EQ(endgameTable(Ending::QUEEN).longestMate(), 10);
    EXPECT_EQ(endgameTable(Ending::ROOK).longestMate(), 16);
    EXPECT_EQ(endgameTable(Ending::BISHOPS).longestMate(), 19);
}

TEST(EndgameTable, EndingsItHolds) {
    const std::pair<const char*, bool> cases[] = {
        {"8/8/8/8/8/2k5/1q6/K7 w - - 0 1", true},
        {"8/8/3k4/8/8/8/8/R3K3 w Q - 0 1", false},  // castling is no move of the table
        {"8/8/3k4/8/8/8/8/RR2K3 w - - 0 1", false},
        {"8/8/3k4/8/8/8/8/B1B1K3 w - - 0 1", false},  // bishops of one colour
        {"8/8/3k4/8/8/8/8/BB2K3 w - - 0 1", true},
        {"8/8/3kn3/8/8/8/8/Q3K3 w - - 0 1", false},
    };
    for (auto [fen, held] : cases) {
        Position pos;
        ASSERT_TRUE(pos.setFen(fen)) << fen;
        EXPECT_EQ(endingOf(pos).has_value(), held) << fen;
    }
}

// What the distances of pos's moves say pos's own distance is, by the rules' move generator.
int pliesFromMoves(Position& pos, Ending ending) {
    const EndgameTable& table = endgameTable(ending);
    // True when the side to move has anything besides its king, which makes it the side that
    // mates.
    const bool strong = pos.pieces(pos.sideToMove()) != pos.pieces(pos.sideToMove(), chess::KING);
    chess::MoveList moves;
    chess::generateLegal<chess::GEN_ALL>(pos, moves);
    if (moves.size == 0) return pos.inCheck() ? 0 : EndgameTable::NO_MATE;
    // Both starts lie outside the real distances: the strong side takes the minimum, the lone king
    // the maximum. A strong side left at 1000 has no winning move.
    int best = strong ? 1000 : -1;
    for (chess::Move m : moves) {
        pos.makeMove(m);
        // A king that captures leaves the ending, so the table must not be asked and the move
        // counts as a draw.
        const int v = endingOf(pos) == ending ? table.matePlies(pos) : EndgameTable::NO_MATE;
        pos.unmakeMove(m);
        if (strong && v >= 0) best = std::min(best, v);
        // One drawing move is enough for the lone king. The move is already taken back here, so
        // the caller gets its position unchanged.
        if (!strong && v < 0) return EndgameTable::NO_MATE;
        if (!strong) best = std::max(best, v);
    }
    // The move itself adds one: if the strong side's moves lead to 4 and 12, its own distance is
    // 5.
    return best == 1000 ? EndgameTable::NO_MATE : best + 1;
}

TEST(EndgameTable, EveryDistanceFollowsFromTheMoves) {
    const std::pair<Ending, const char*> endings[] = {
        {Ending::QUEEN, "Q"}, {Ending::ROOK, "R"}, {Ending::BISHOPS, "BB"}};
    std::mt19937_64 rng(5);
    for (auto [ending, pieces] : endings) {
        int checked = 0;
        while (checked < 3000) {
            game::Board board{};
            auto place = [&](char piece) {
                int file, rank;
                do {
                    file = 1 + int(rng() % 8);
                    rank = 1 + int(rng() % 8);
                } while (board[file][rank]);
                board[file][rank] = piece;
            };
            const bool white = rng() % 2;
            place(white ? 'K' : 'k');
            place(white ? 'k' : 'K');
            // Flipping bit 32 changes the case of an ASCII letter, so 'Q' becomes 'q' for Black.
            for (const char* p = pieces; *p; ++p) place(white ? *p : char(*p ^ 32));
            Position pos;
            if (!pos.setFen(game::placementText(board) +
                            (rng() % 2 ? " w - - 0 1" : " b - - 0 1")) ||
                endingOf(pos) != ending)
                continue;
            // Only accepted positions count, so refused placements, such as two bishops on one
            // colour, do not thin out the 3000.
            ++checked;
            EXPECT_EQ(endgameTable(ending).matePlies(pos), pliesFromMoves(pos, ending))
                << pos.fen();
        }
    }
}

}  // namespace
