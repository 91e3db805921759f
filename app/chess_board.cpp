#include "app/chess_board.h"

// Out of line so that the copy of all 153 strings is emitted once, not at every hand-over.
ChessBoard::ChessBoard() = default;
ChessBoard::ChessBoard(const ChessBoard& other) = default;
ChessBoard& ChessBoard::operator=(const ChessBoard& other) = default;
ChessBoard::~ChessBoard() = default;
