/*
 * Checks that a FEN text is read into a board and its state fields, and that the board, castling
 * rights and square names are written back as text. The placement, side and castling fields must
 * be present, while the later ones fall back to defaults. The reader is strict about the shape of
 * the board but lenient about what the other fields say.
 */
#include "game/position.h"

#include <gtest/gtest.h>

using namespace game;

namespace {
constexpr char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
}

TEST(Position, StartPositionReadsAndWritesBack) {
    auto pos = readFen(kStart);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->board[5][1], 'K');
    EXPECT_EQ(pos->board[4][8], 'q');
    // Files and ranks count from 1, file first, so index 0 lies outside the playing squares and
    // stays empty after reading.
    EXPECT_EQ(pos->board[0][0], 0);
    int pieces = 0;
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) pieces += pos->board[f][r] != 0;
    EXPECT_EQ(pieces, 32);
    EXPECT_TRUE(pos->whiteToMove);
    EXPECT_TRUE(pos->castling.whiteKing && pos->castling.whiteQueen && pos->castling.blackKing &&
                pos->castling.blackQueen);
    EXPECT_FALSE(pos->noCastling);
    EXPECT_EQ(pos->enPassant, "-");
    EXPECT_EQ(pos->moveNumber, 1);
    EXPECT_EQ(placementText(pos->board), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
}

TEST(Position, FieldsAfterThePlacement) {
    struct Case {
        const char* tail;
        bool white;
        const char* castling;  // as castlingText writes it
        bool noCastling;
        const char* enPassant;
        int halfMove;
        // Empty when the reader never reaches the field, which differs from a number that was
        // read: a written 0 comes back as 1.
        std::optional<int> moveNumber;
    } cases[] = {
        {" b KQkq - 0 1", false, "KQkq", false, "-", 0, 1},
        {" w - - 0 1", true, "-", true, "-", 0, 1},
        {" w Kq - 0 1", true, "Kq", false, "-", 0, 1},
        {" w KQkq e3 0 12", true, "KQkq", false, "e3", 0, 12},
        {" w KQkq - 12 7", true, "KQkq", false, "-", 12, 7},
        {" w KQkq - 0 0", true, "KQkq", false, "-", 0, 1},
        // A half-move field "-" stops the reader before the move number.
        {" w KQkq - - 7", true, "KQkq", false, "-", 0, std::nullopt},
        {" w KQkq", true, "KQkq", false, "-", 0, std::nullopt},
        {" w KXq - 0 1", true, "Kq", false, "-", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // The board holds only two kings, yet "KQkq" and "e3" are expected back unchanged: the
        // reader does not check these fields against the pieces. An unknown castling letter is
        // skipped, so "KXq" gives "Kq".
        auto pos = readFen(std::string("8/8/8/4k3/8/8/8/4K3") + c.tail);
        ASSERT_TRUE(pos);
        EXPECT_EQ(pos->whiteToMove, c.white);
        EXPECT_EQ(castlingText(pos->castling, pos->noCastling), c.castling);
        // Set by a castling field of "-" alone. Partial rights such as "Kq" leave it false.
        EXPECT_EQ(pos->noCastling, c.noCastling);
        EXPECT_EQ(pos->enPassant, c.enPassant);
        EXPECT_EQ(pos->halfMoveClock, c.halfMove);
        EXPECT_EQ(pos->moveNumber, c.moveNumber);
    }
}

TEST(Position, TextsThatAreNotEightRanksOfEightSquaresAreRejected) {
    for (const char* text : {
             "",
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",          // no side or castling
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",        // no castling
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",      // seven ranks
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w - -",  // nine ranks
             "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",  // a short rank
             "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -",   // a long rank
             "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w - -",    // nine empty squares
             "rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -",    // not a piece
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w KQkq",  // empty side field
         }) {
        SCOPED_TRACE(text);
        auto pos = readFen(text);
        // Two spaces make an empty side field: still three fields, read as black to move.
        if (std::string(text).find("  ") != std::string::npos) {
            // The empty side field also shifts the others along: "w" lands in the castling field,
            // which is still enough for the text to be accepted.
            ASSERT_TRUE(pos);
            EXPECT_FALSE(pos->whiteToMove);
            continue;
        }
        EXPECT_FALSE(pos);
    }
}

TEST(Position, SquareNames) {
    EXPECT_EQ(squareName({5, 4}), "e4");
    EXPECT_EQ(parseSquare("h8"), (Square{8, 8}));
    // The bad names sit just outside the range at each end, such as "`", the character before "a",
    // and also cover texts that are too short.
    for (const char* bad : {"i1", "a9", "a0", "`1", "e", ""}) EXPECT_FALSE(parseSquare(bad)) << bad;
}
