/*
 * Checks the chess rules on positions written as FEN text: where one piece may go, when a king is
 * attacked, what a played move changes, and which moves are accepted. Positions are read through
 * load, and the longer tests are tables whose rows run through one loop that prints the row's name
 * on a failure. Castling rights and the en passant square are kept beside the board in FenPosition
 * and handed over as separate arguments, so a check has to take all three from the same position.
 */
#include "game/rules.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;

namespace {

// A FEN that cannot be read fails the test but does not end it, because the fatal ASSERT macros
// need a function returning void. The caller then gets a default position to go on with, and the
// printed FEN tells which text was at fault.
FenPosition load(const std::string& fen) {
    auto pos = readFen(fen);
    EXPECT_TRUE(pos) << fen;
    return pos.value_or(FenPosition{});
}

// Targets as sorted square names, "a2 b1".
std::string targets(const std::string& fen, const char* square) {
    FenPosition pos = load(fen);
    std::vector<std::string> names;
    // The parsed square is used without a check, so each case has to name a real square of the
    // board.
    for (Square sq : pieceTargets(pos.board, *parseSquare(square), pos.enPassant, pos.castling))
        names.push_back(squareName(sq));
    // The order in which pieceTargets lists squares is not under test. Sorting as text puts file
    // before rank, so expected lists must be written that way: "a2 a8 b1", not "a2 b1 a8".
    std::sort(names.begin(), names.end());
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

}  // namespace

// Targets are not filtered for the safety of the king that moves: with a black rook on e2 the row
// still lists d2 and f2, which that rook covers. Castling is the exception. It drops out when the
// king stands on, crosses or lands on an attacked square, so a rook on f2 removes g1 but leaves
// c1, and a knight on h3 does the same by covering g1.
TEST(Rules, TargetsOfOnePiece) {
    struct Case {
        const char* name;
        const char* fen;
        const char* square;
        const char* targets;
    } cases[] = {
        {"rook boxed in by own pieces", "4k3/8/8/8/8/8/P7/RN2K3 w - -", "a1", ""},
        {"rook takes the enemy in front", "4k3/8/8/8/8/8/p7/RN2K3 w - -", "a1", "a2"},
        {"black queen stops before its pawn", "4k3/8/8/8/8/8/1p6/q3K3 b - -", "a1",
         "a2 a3 a4 a5 a6 a7 a8 b1 c1 d1 e1"},
        {"knight in the corner", "4k3/8/8/8/8/8/2P5/N3K3 w - -", "a1", "b3"},
        {"king beside own pieces", "4k3/8/8/8/8/8/3PP3/3QK3 w - -", "e1", "f1 f2"},
        {"pawn from its second rank", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2", "e3 e4"},
        {"pawn double step blocked", "4k3/8/8/8/8/4n3/4P3/4K3 w - -", "e2", ""},
        {"pawn captures both sides", "4k3/8/8/3p1p2/4P3/8/8/4K3 w - -", "e4", "d5 e5 f5"},
        {"en passant from the fifth rank", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5", "d6 e6"},
        {"no en passant without the square", "4k3/8/8/3pP3/8/8/8/4K3 w - -", "e5", "e6"},
        {"black en passant from the fourth rank", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "e4", "d3 e3"},
        // Only from an edited position: a pawn on its last rank stays put.
        {"white pawn on the last rank", "P3k3/8/8/8/8/8/8/4K3 w - -", "a8", ""},
        {"black pawn on the last rank", "4k3/8/8/8/8/8/8/p3K3 b - -", "a1", ""},
        {"castling both sides with the rights", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1",
         "c1 d1 d2 e2 f1 f2 g1"},
        {"castling without the right", "4k3/8/8/8/8/8/8/R3K2R w - -", "e1", "d1 d2 e2 f1 f2"},
        {"no castling out of check", "4k3/8/8/8/8/8/4r3/R3K2R w KQ -", "e1", "d1 d2 e2 f1 f2"},
        {"no castling across an attacked square", "4k3/8/8/8/8/8/5r2/R3K2R w KQ -", "e1",
         "c1 d1 d2 e2 f1 f2"},
        {"no castling onto an attacked square", "4k3/8/8/8/8/7n/8/R3K2R w KQ -", "e1",
         "c1 d1 d2 e2 f1 f2"},
        {"queen side only needs b1 empty, not safe", "4k3/8/8/8/8/8/1r6/R3K3 w Q -", "e1",
         "c1 d1 d2 e2 f1 f2"},
        {"black castles king side", "r3k2r/8/8/8/8/8/8/4K3 b k -", "e8", "d7 d8 e7 f7 f8 g8"},
    };
    for (const Case& c : cases) EXPECT_EQ(targets(c.fen, c.square), c.targets) << c.name;
}

TEST(Rules, CheckDetectionOnABoard) {
    FenPosition pos = load("4k3/8/8/8/1b6/8/8/4K3 w - -");
    EXPECT_TRUE(kingAttacked(pos.board, true));
    // Squares are file then rank, both counted from 1, so {5, 1} is e1 and {2, 4} is b4. The flag
    // here names the attacking side, false for black, while the flag of kingAttacked names the
    // side whose king is asked about.
    EXPECT_EQ(firstAttacker(pos.board, {5, 1}, false), (Square{2, 4}));
    EXPECT_FALSE(kingAttacked(pos.board, false));
    // A piece between them blocks the bishop; a pawn attacks only forward.
    pos = load("4k3/8/8/8/1b6/8/3P4/4K3 w - -");
    EXPECT_FALSE(kingAttacked(pos.board, true));
    pos = load("4k3/8/8/8/8/8/4p3/4K3 w - -");
    // The black pawn stands straight in front of the king, and a pawn does not attack the square
    // ahead of it.
    EXPECT_FALSE(kingAttacked(pos.board, true));
    pos = load("4k3/8/8/8/8/8/3p4/4K3 w - -");
    // From d2 a black pawn attacks c1 and e1, so the same pawn one file over gives check.
    EXPECT_TRUE(kingAttacked(pos.board, true));
}

// Each row plays one move and gives the whole state after it. The en passant square is set only
// when an enemy pawn stands ready to take: e2e4 gives "e3" with a black pawn on d4 and "-" without
// one. A right is lost through either end of a move, so a1a8 costs white's Q, as its rook leaves,
// and black's q, as the rook there is taken.
TEST(Rules, AppliedMovesChangeTheBoardAndTheirFields) {
    struct Case {
        const char* name;
        const char* fen;
        const char* move;
        const char* placement;
        const char* castling;
        const char* enPassant;
        // A blank for an ordinary move, 'g' for en passant, the letter of the castling right used,
        // or the letter of the promoted piece in its colour. A 'q' can therefore mean black
        // castling queen side or a black pawn becoming a queen.
        char mark;
    } cases[] = {
        {"double step without a pawn beside", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4",
         "4k3/8/8/8/4P3/8/8/4K3", "-", "-", ' '},
        {"double step beside an enemy pawn", "4k3/8/8/8/3p4/8/4P3/4K3 w - -", "e2e4",
         "4k3/8/8/8/3pP3/8/8/4K3", "-", "e3", ' '},
        {"black takes en passant", "4k3/8/8/8/3pP3/8/8/4K3 b - e3", "d4e3", "4k3/8/8/8/8/4p3/8/4K3",
         "-", "-", 'g'},
        {"a knight on the en passant square is no capture", "4k3/8/8/8/3pP3/8/6N1/4K3 w - e3",
         "g2e3", "4k3/8/8/8/3pP3/4N3/8/4K3", "-", "-", ' '},
        {"white castles king side", "4k3/8/8/8/8/8/8/4K2R w K -", "e1g1", "4k3/8/8/8/8/8/8/5RK1",
         "-", "-", 'K'},
        {"black castles queen side", "r3k3/8/8/8/8/8/8/4K3 b q -", "e8c8", "2kr4/8/8/8/8/8/8/4K3",
         "-", "-", 'q'},
        {"a rook leaving its corner costs that corner's right", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
         "h1h2", "r3k2r/8/8/8/8/8/7R/R3K3", "Qkq", "-", ' '},
        {"the other rook keeps its right", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "h8g8",
         "r3k1r1/8/8/8/8/8/8/R3K2R", "KQq", "-", ' '},
        {"a rook off its corner costs nothing", "r3k2r/8/8/8/8/8/7R/R3K3 w Qkq -", "h2h3",
         "r3k2r/8/8/8/8/7R/8/R3K3", "Qkq", "-", ' '},
        {"a rook taken on its corner takes its right", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a8",
         "R3k2r/8/8/8/8/8/8/4K2R", "Kk", "-", ' '},
        {"a king move costs both rights", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8d8",
         "r2k3r/8/8/8/8/8/8/R3K2R", "KQ", "-", ' '},
        {"black pawn promotes in its colour", "4k3/8/8/8/8/8/p7/4K3 b - -", "a2a1q",
         "4k3/8/8/8/8/8/8/q3K3", "-", "-", 'q'},
        {"white pawn promotes in its colour", "4k3/7P/8/8/8/8/8/4K3 w - -", "h7h8q",
         "4k2Q/8/8/8/8/8/8/4K3", "-", "-", 'Q'},
        {"capture and promotion", "r3k3/1P6/8/8/8/8/8/4K3 w q -", "b7a8n", "N3k3/8/8/8/8/8/8/4K3",
         "-", "-", 'N'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FenPosition pos = load(c.fen);
        // The board, the rights and the en passant square are changed in place, so the checks
        // below read the new state from pos. The move's promotion letter is lower case for both
        // sides, and the pawn's colour decides the piece: h7h8q puts a 'Q' on the board.
        MoveEffect e = applyMove(pos.board, pos.castling, pos.enPassant, c.move);
        EXPECT_EQ(placementText(pos.board), c.placement);
        EXPECT_EQ(castlingText(pos.castling, false), c.castling);
        EXPECT_EQ(pos.enPassant, c.enPassant);
        EXPECT_EQ(e.mark, c.mark);
    }
}

TEST(Rules, AcceptedMovesLeaveNoKingAttacked) {
    // The knight on d2 is pinned by the bishop on a5; the king may not step into the rook.
    FenPosition pos = load("4k3/8/8/b7/8/8/3N4/r3K3 w - -");
    std::vector<std::string> moves = acceptedMoves(pos.board, pos.castling, pos.enPassant, true);
    std::sort(moves.begin(), moves.end());
    // The rook on a1 already gives check along the first rank. The king cannot stay on that rank,
    // since d1 is covered and f1 becomes so once the king no longer shields it. The knight could
    // block on b1, but leaving d2 opens the bishop's diagonal to e1.
    EXPECT_EQ(moves, (std::vector<std::string>{"e1e2", "e1f2"}));
    EXPECT_TRUE(leavesKingAttacked(pos.board, pos.castling, pos.enPassant, "d2f3"));
    // A promotion gives the four pieces of the panel.
    pos = load("4k3/P7/8/8/8/8/8/4K3 w - -");
    moves = acceptedMoves(pos.board, pos.castling, pos.enPassant, true);
    // rfind with position 0 matches only at the start of the text, so this counts moves beginning
    // with a7a8 and ignores the king's moves in the same list.
    EXPECT_EQ(std::count_if(moves.begin(), moves.end(),
                            [](const std::string& m) { return m.rfind("a7a8", 0) == 0; }),
              4);
}
