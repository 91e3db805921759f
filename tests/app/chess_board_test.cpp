/*
 * Checks that a ChessBoard starts out blank, and that copying one, by constructor or by
 * assignment, gives an equal record that can then change on its own. The comparisons of whole
 * records rest on its equality operator. Input comes from filled(), where the same tag yields the
 * same contents, so a second call serves as an untouched reference.
 */
#include "app/chess_board.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A record with a different value in every field, reserved strings included.
ChessBoard filled(const std::string& tag) {
    ChessBoard b;
    b.puzzleNo = 7;
    b.puzzleSet = 3;
    b.mode = 2;
    b.fullMoveNumber = 41;
    b.halfMoveClock = 12;
    // noCastling, castleWhiteKing and castleBlackQueen stay false, so the copy test can set those
    // three in its target and see the assignment clear them.
    b.castleWhiteQueen = b.castleBlackKing = b.reservedFlag = b.fenWhiteToMove = true;
    b.colour = "black";
    b.fen = tag + " 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
    for (size_t i = 0; i < b.reservedLines.size(); ++i)
        b.reservedLines[i] = tag + "l" + std::to_string(i);
    for (size_t r = 0; r < b.reservedGrid.size(); ++r) {
        for (size_t c = 0; c < b.reservedGrid[r].size(); ++c) {
            b.reservedGrid[r][c] = tag + std::to_string(r) + "," + std::to_string(c);
        }
    }
    b.enPassant = "e3";
    b.solution = tag + " d1d8";
    return b;
}

TEST(ChessBoard, FreshRecordIsAllZeroAndEmpty) {
    const ChessBoard b;
    EXPECT_EQ(0, b.puzzleNo + b.puzzleSet + b.mode + b.fullMoveNumber + b.halfMoveClock);
    EXPECT_FALSE(b.noCastling || b.castleWhiteQueen || b.castleWhiteKing || b.castleBlackQueen ||
                 b.castleBlackKing || b.reservedFlag || b.fenWhiteToMove);
    EXPECT_EQ("", b.colour + b.fen + b.enPassant + b.solution);
    for (const auto& s : b.reservedLines) EXPECT_EQ("", s);
    for (const auto& row : b.reservedGrid) {
        for (const auto& s : row) EXPECT_EQ("", s);
    }
    EXPECT_EQ(b, ChessBoard(b));
}

TEST(ChessBoard, CopiesAreEqualAndIndependent) {
    const ChessBoard source = filled("a");
    ChessBoard copy(source);
    EXPECT_EQ(source, copy);

    // An earlier position's castling rights and en passant square must not survive.
    ChessBoard assigned;
    assigned.noCastling = assigned.castleWhiteKing = assigned.castleBlackQueen = true;
    assigned.enPassant = "d6";
    assigned.reservedGrid[19][6] = "old";
    assigned = copy;
    EXPECT_EQ(source, assigned);

    // Changes a plain string, an array element, a grid cell and a flag of the copy; storage shared
    // with source or assigned would show up in the comparisons below.
    copy.fen += "x";
    copy.reservedLines[9] += "x";
    copy.reservedGrid[19][6] += "x";
    copy.castleBlackKing = false;
    EXPECT_EQ(filled("a"), source);
    EXPECT_EQ(source, assigned);
    EXPECT_NE(copy, assigned);
}

}  // namespace
