// The editor's position text: what the writer makes of castling rights and an en passant
// file the pieces do or do not support, and how the reader takes the fields.
#include "editor/edit_fen.h"

#include <gtest/gtest.h>

namespace {

// Serves both directions: the writer has to produce exactly this text, and the reader has to take
// it apart again.
constexpr char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// One row for the writer test. The expected text is used twice: it is compared whole, and its
// castling field says which flags must still be set in the record afterwards.
struct WriterCase {
    const char* name;
    const char* placement;
    bool whiteToMove;
    const char* rights;  // the castling flags set before writing, as letters
    int enPassantFile;   // 1..8, or 9 for none
    const char* expected;
};

// Castling rows set more rights than the pieces support: with black's h8 rook on g8, "KQkq"
// shrinks to "KQq". En passant rows give a file and expect a target square only if the pieces fit.
// For file 4 with White to move, a black pawn on d5, a white pawn on e5 and empty d6 and d7 give
// "d6"; moving the white pawn to e4, or putting a knight on d6 or a rook on d7, gives "-".
const WriterCase kWriterCases[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", true, "KQkq", 9, kStart},
    {"white king off e1", "r3k2r/8/8/8/8/8/8/R4K1R", true, "KQkq", 9,
     "r3k2r/8/8/8/8/8/8/R4K1R w kq - 0 1"},
    {"kings and rooks gone", "8/8/8/8/8/8/8/8", true, "KQkq", 9, "8/8/8/8/8/8/8/8 w - - 0 1"},
    {"black king alone on e8", "4k3/8/8/8/8/8/8/R3K2R", true, "KQkq", 9,
     "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1"},
    {"rook off h8", "r3k1r1/8/8/8/8/8/8/R3K2R", false, "KQkq", 9,
     "r3k1r1/8/8/8/8/8/8/R3K2R b KQq - 0 1"},
    {"rook off a1", "r3k2r/8/8/8/8/8/8/1R2K2R", true, "KQkq", 9,
     "r3k2r/8/8/8/8/8/8/1R2K2R w Kkq - 0 1"},
    {"a right not set stays off", "r3k2r/8/8/8/8/8/8/R3K2R", true, "Kq", 9,
     "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
    {"white takes on d6", "4k3/8/8/3pP3/8/8/8/4K3", true, "", 4,
     "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"},
    {"white pawn on e4 cannot take", "4k3/8/8/3p4/4P3/8/8/4K3", true, "", 4,
     "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1"},
    {"black takes on e3", "4k3/8/8/8/4Pp2/8/8/4K3", false, "", 5,
     "4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1"},
    {"black pawn on f5 cannot take", "4k3/8/8/5p2/4P3/8/8/4K3", false, "", 5,
     "4k3/8/8/5p2/4P3/8/8/4K3 b - - 0 1"},
    {"file a, taker on b", "4k3/8/8/pP6/8/8/8/4K3", true, "", 1,
     "4k3/8/8/pP6/8/8/8/4K3 w - a6 0 1"},
    {"file h, taker on g", "4k3/8/8/8/6pP/8/8/4K3", false, "", 8,
     "4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1"},
    {"file h, nothing beside", "4k3/8/8/7p/8/8/8/4K3", true, "", 8,
     "4k3/8/8/7p/8/8/8/4K3 w - - 0 1"},
    {"own pawn on the file", "4k3/8/8/3PP3/8/8/8/4K3", true, "", 4,
     "4k3/8/8/3PP3/8/8/8/4K3 w - - 0 1"},
    {"right rank, wrong side to move", "4k3/8/8/3pP3/8/8/8/4K3", false, "", 4,
     "4k3/8/8/3pP3/8/8/8/4K3 b - - 0 1"},
    {"a knight on the square crossed", "4k3/8/3n4/3pP3/8/8/8/4K3", true, "", 4,
     "4k3/8/3n4/3pP3/8/8/8/4K3 w - - 0 1"},
    {"a rook on the square left", "4k3/3r4/8/3pP3/8/8/8/4K3", true, "", 4,
     "4k3/3r4/8/3pP3/8/8/8/4K3 w - - 0 1"},
    {"a pawn on the square left", "4k3/8/8/8/4Pp2/8/4P3/4K3", false, "", 5,
     "4k3/8/8/8/4Pp2/8/4P3/4K3 b - - 0 1"},
    {"none chosen", "4k3/8/8/3pP3/8/8/8/4K3", true, "", 9, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1"},
};

// The placement is completed with neutral fields so that the game's own reader can parse it. A bad
// placement fails the test but does not stop it; the caller then gets a default board.
game::Board boardOf(const std::string& placement) {
    auto pos = game::readFen(placement + " w - - 0 1");
    EXPECT_TRUE(pos) << placement;
    return pos ? pos->board : game::Board{};
}

}  // namespace

TEST(EditFenWriter, CastlingFollowsThePiecesAndEnPassantNeedsATaker) {
    for (const WriterCase& c : kWriterCases) {
        SCOPED_TRACE(c.name);
        ChessBoard setup;
        const std::string rights = c.rights;
        // An empty rights string leaves all four flags false, as the en passant rows need.
        setup.castleWhiteKing = rights.find('K') != std::string::npos;
        setup.castleWhiteQueen = rights.find('Q') != std::string::npos;
        setup.castleBlackKing = rights.find('k') != std::string::npos;
        setup.castleBlackQueen = rights.find('q') != std::string::npos;
        // The counters come from the record, so this gives the final "1" of each expected text.
        setup.fullMoveNumber = 1;
        // This call has to come before the flag checks below, because the writer also updates the
        // record it is given.
        EXPECT_EQ(editor::writeEditFen(boardOf(c.placement), c.whiteToMove, c.enPassantFile, setup),
                  c.expected);
        // The dropped rights are dropped from the record too, and noCastling tells none
        // is left.
        const std::string field =
            std::string(c.expected).substr(std::string(c.expected).find(' ') + 3);
        // The offset of 3 skips the space, the side letter and the next space, so "... w kq - 0 1"
        // leaves "kq - 0 1", and the cut at the next space gives "kq".
        const std::string castling = field.substr(0, field.find(' '));
        EXPECT_EQ(setup.noCastling, castling == "-");
        EXPECT_EQ(setup.castleWhiteKing, castling.find('K') != std::string::npos);
        EXPECT_EQ(setup.castleWhiteQueen, castling.find('Q') != std::string::npos);
        EXPECT_EQ(setup.castleBlackKing, castling.find('k') != std::string::npos);
        EXPECT_EQ(setup.castleBlackQueen, castling.find('q') != std::string::npos);
    }
}

TEST(EditFenWriter, WritesTheRecordsCounters) {
    ChessBoard setup;
    setup.halfMoveClock = 12;
    setup.fullMoveNumber = 1;
    // The clock of 12 must reach the fifth field unchanged.
    EXPECT_EQ(editor::writeEditFen(boardOf("4k3/8/8/8/8/8/8/4K3"), false, 9, setup),
              "4k3/8/8/8/8/8/8/4K3 b - - 12 1");
}

TEST(EditFenReader, TakesTheFieldsAsTheEditorKeepsThem) {
    struct Case {
        const char* text;
        bool whiteToMove;
        const char* enPassant;
        int halfMoveClock, fullMoveNumber;
    };
    // Fields left out at the end read as "-" or 0, and a side letter other than "w", such as "x",
    // counts as Black to move.
    const Case cases[] = {
        {kStart, true, "-", 0, 1},
        // A game from the editor stores its own move number; the editor counts from 1.
        {"4k3/8/8/8/8/8/8/4K3 b - - 12 30", false, "-", 12, 1},
        // A "-" in the fifth field is read as the move-number field too.
        {"4k3/8/8/8/8/8/8/4K3 w - - - 7", true, "-", 0, 0},
        {"4k3/8/8/8/4Pp2/8/8/4K3 b - e3 0 1", false, "e3", 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 x KQ", false, "-", 0, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - - 5", true, "-", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto fen = editor::readEditFen(c.text);
        // Stops the test here on a refused text, since the lines below dereference the result.
        ASSERT_TRUE(fen);
        EXPECT_EQ(fen->whiteToMove, c.whiteToMove);
        EXPECT_EQ(fen->enPassant, c.enPassant);
        EXPECT_EQ(fen->halfMoveClock, c.halfMoveClock);
        EXPECT_EQ(fen->fullMoveNumber, c.fullMoveNumber);
    }
    // The kings and rooks would support all four rights, so the two that are off can only come
    // from the text.
    auto fen = editor::readEditFen("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1");
    ASSERT_TRUE(fen);
    EXPECT_TRUE(fen->castling.whiteKing && fen->castling.blackQueen);
    EXPECT_FALSE(fen->castling.whiteQueen || fen->castling.blackKing);
    // Squares are indexed by file, then rank, both from 1: e1 is [5][1]. The h8 check below would
    // pass in either order, so this one pins the order down.
    EXPECT_EQ(fen->board[5][1], 'K');
    EXPECT_EQ(fen->board[8][8], 'r');
}

// The texts cover an empty string, too few or too many ranks, a text ending after the side to
// move, a digit or a rank running past eight squares ("7k1" makes nine), and an unknown piece
// letter.
TEST(EditFenReader, RefusesTextsThatDoNotDescribeABoard) {
    for (const char* text :
         {"", "rnbqkbnr/pppppppp", "8/8/8/8/8/8/8/8 w", "9/8/8/8/8/8/8/8 w - - 0 1",
          "8/8/8/8/8/8/8/7k1 w - - 0 1", "8/8/8/8/8/8/8 w - - 0 1", "8/8/8/8/8/8/8/8/8 w - - 0 1",
          "7x/8/8/8/8/8/8/8 w - - 0 1"})
        EXPECT_FALSE(editor::readEditFen(text)) << text;
}
