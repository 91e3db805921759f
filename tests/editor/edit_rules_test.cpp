// The piece counters, the order in which the count rules report, and the check rule for
// the side not to move against the rules library.
#include "editor/edit_rules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "chess/position.h"

namespace {

// Counters of a placement, as the editor keeps them piece by piece.
std::pair<std::string, std::string> countsOf(const std::string& placement) {
    std::string white = editor::kNoPieces, black = editor::kNoPieces;
    for (char c : placement) editor::countPiece(white, black, c, true);
    return {white, black};
}

}  // namespace

TEST(PieceCounters, FollowEachPieceOnAndOff) {
    std::string white = editor::kNoPieces, black = editor::kNoPieces;
    for (char c : std::string("KQRBNPkqrbnpPPn")) editor::countPiece(white, black, c, true);
    EXPECT_EQ(white, "111113");
    EXPECT_EQ(black, "111121");
    editor::countPiece(white, black, 'P', false);
    editor::countPiece(white, black, 'n', false);
    EXPECT_EQ(white, "111112");
    EXPECT_EQ(black, "111111");
    // Anything but the twelve letters changes nothing.
    for (char c : std::string("xX1/ \0", 6)) editor::countPiece(white, black, c, true);
    EXPECT_EQ(white, "111112");
    EXPECT_EQ(black, "111111");
}

TEST(PieceCounters, ReportTheFirstProblemInTheirOrder) {
    struct Case {
        const char* placement;
        int problem;
        const char* key;
    };
    const Case cases[] = {
        {"rnbqkbnrppppppppPPPPPPPPRNBQKBNR", 0, ""},
        {"K", 1, "b_noking"},
        {"Kkk", 1, "b_noking"},  // a second king is reported like a missing one
        {"k", 2, "w_noking"},
        {"kKK", 2, "w_noking"},
        {"KQQ", 1, "b_noking"},  // a missing black king comes before white's excess
        {"KkQQ", 4, "w_toomanypiece"},
        {"KkRRR", 4, "w_toomanypiece"},
        {"KkBBB", 4, "w_toomanypiece"},
        {"KkNNN", 4, "w_toomanypiece"},
        {"KkPPPPPPPPP", 4, "w_toomanypiece"},
        {"Kkqq", 3, "b_toomanypiece"},
        {"KkQQqq", 4, "w_toomanypiece"},  // white's excess before black's
        {"Kkrrr", 3, "b_toomanypiece"},
        {"Kkppppppppp", 3, "b_toomanypiece"},
        {"KkQRRBBNNPPPPPPPPqrrbbnnpppppppp", 0, ""},
    };
    for (const Case& c : cases) {
        auto [white, black] = countsOf(c.placement);
        const int problem = editor::countProblem(white, black);
        EXPECT_EQ(problem, c.problem) << c.placement;
        EXPECT_EQ(editor::countProblemKey(problem), c.key) << c.placement;
    }
}

namespace {

// Whether the side to move of a position text is in check, by the rules library.
bool libraryInCheck(const std::string& fen) {
    chess::Position pos;
    std::string why;
    EXPECT_TRUE(pos.setFen(fen, &why)) << fen << ": " << why;
    return pos.inCheck();
}

// The editor asks of the side not to move what the library asks of the side to move:
// the position text's side to move is the editor's side not to move.
void expectAgreement(const std::string& fen) {
    auto pos = game::readFen(fen);
    ASSERT_TRUE(pos) << fen;
    const bool inCheck = libraryInCheck(fen);
    const std::string key = editor::checkProblemKey(pos->board, !pos->whiteToMove);
    EXPECT_EQ(!key.empty(), inCheck) << fen;
    if (inCheck) {
        EXPECT_EQ(key, pos->whiteToMove ? "w_incheck" : "b_incheck") << fen;
    }
}

}  // namespace

TEST(SideNotToMove, IsInCheckExactlyWhenTheRulesLibrarySaysSo) {
    for (const char* fen : {
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
             "4k3/8/8/8/4R3/8/8/4K3 b - - 0 1",    // rook on the file
             "4k3/8/8/8/4R3/4n3/8/4K3 b - - 0 1",  // ... blocked
             "4k3/8/8/8/8/8/8/R3K3 b - - 0 1",     // rook on another file
             "4k3/3P4/8/8/8/8/8/4K3 b - - 0 1",    // pawn attacks forward-diagonally
             "4k3/4P3/8/8/8/8/8/4K3 b - - 0 1",    // ... not straight ahead
             "4k3/8/8/8/8/8/5p2/4K3 w - - 0 1",    // black pawn on white's king
             "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1",
             "4k3/8/8/8/8/8/4p3/4K3 w - - 0 1",
             "4k3/8/5N2/8/8/8/8/4K3 b - - 0 1",   // knight
             "4k3/8/4N3/8/8/8/8/4K3 b - - 0 1",   // knight without the jump
             "4k3/8/8/8/b7/8/8/4K3 w - - 0 1",    // bishop on the diagonal
             "4k3/8/8/8/b7/8/2P5/4K3 w - - 0 1",  // ... blocked
             "4k3/8/8/8/8/8/8/q3K3 w - - 0 1",    // queen on the rank
             "4k3/8/8/8/8/8/8/q2NK3 w - - 0 1",   // ... blocked
             "7k/8/8/8/8/8/8/Q3K3 b - - 0 1",     // queen on the long diagonal
             "7k/8/8/8/8/8/1P6/Q3K3 b - - 0 1",   // ... blocked
             "7k/8/8/8/8/8/1P6/4K2Q b - - 0 1",   // a piece off the file does not block
             "8/8/8/8/8/2k5/8/K7 w - - 0 1",      // kings apart
             "4k3/8/8/8/8/8/8/3QKQ2 b - - 0 1",   // nothing reaches
         })
        expectAgreement(fen);
}

TEST(SideNotToMove, AgreesWithTheRulesLibraryOnTheSharedDoubleCheckSuite) {
    std::ifstream in(CHESS_TESTDATA_DIR "/perft-ferdy-double-checks.epd");
    if (!in) GTEST_SKIP() << "no shared test data beside the project";
    std::string line;
    int positions = 0;
    while (std::getline(in, line)) {
        const std::string fen = line.substr(0, line.find(';'));
        if (fen.find('/') == std::string::npos) continue;
        expectAgreement(fen);
        ++positions;
    }
    EXPECT_GT(positions, 0);
}
