#pragma once

#include <array>
#include <cstdint>
#include <string>

// The record handed by value to the game and settings screens: which mode they work in,
// which puzzle is played, and the start position with its header fields.
struct ChessBoard {
    ChessBoard();
    ChessBoard(const ChessBoard& other);
    ChessBoard& operator=(const ChessBoard& other);
    ~ChessBoard();
    bool operator==(const ChessBoard&) const = default;

    std::int32_t puzzleNo = 0;   // from 1 within its set; 0 outside puzzles
    std::int32_t puzzleSet = 0;  // N of "mate%d.txt"; 0 outside puzzles
    std::int32_t mode = 0;       // 0 settings only, 1 engine game, 2 puzzle, 3 edited position
    std::int32_t fullMoveNumber = 0;
    std::int32_t halfMoveClock = 0;
    bool noCastling = false;
    bool castleWhiteQueen = false;
    bool castleWhiteKing = false;
    bool castleBlackQueen = false;
    bool castleBlackKing = false;
    bool reservedFlag = false;
    bool fenWhiteToMove = false;
    std::string colour;  // "white" or "black"
    std::string fen;
    std::array<std::string, 10> reservedLines;
    std::array<std::array<std::string, 7>, 20> reservedGrid;
    std::string enPassant;  // such as "e3", or "-"; empty until a FEN reader runs
    // A puzzle's proven line as its file holds it (the FEN, then the moves); empty otherwise.
    std::string solution;
};
