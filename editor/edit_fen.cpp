#include "editor/edit_fen.h"

namespace editor {

void dropUnsupportedCastling(const game::Board& board, ChessBoard& setup) {
    if (board[5][1] != 'K') setup.castleWhiteKing = setup.castleWhiteQueen = false;
    if (board[8][1] != 'R') setup.castleWhiteKing = false;
    if (board[1][1] != 'R') setup.castleWhiteQueen = false;
    if (board[5][8] != 'k') setup.castleBlackKing = setup.castleBlackQueen = false;
    if (board[8][8] != 'r') setup.castleBlackKing = false;
    if (board[1][8] != 'r') setup.castleBlackQueen = false;
    setup.noCastling = !(setup.castleWhiteKing || setup.castleWhiteQueen || setup.castleBlackKing ||
                         setup.castleBlackQueen);
}

namespace {

// The square behind a pawn that has just made its double step on `file`, when a pawn
// of the side to move stands beside it; else "-". The step needs the square it crossed
// and the one it left empty: a piece there would make the capture take two men.
std::string enPassantField(const game::Board& board, bool whiteToMove, int file) {
    if (file < 1 || file > 8) return "-";
    const int rank = whiteToMove ? 5 : 4;
    const int crossed = whiteToMove ? 6 : 3, left = whiteToMove ? 7 : 2;
    const char passed = whiteToMove ? 'p' : 'P', taker = whiteToMove ? 'P' : 'p';
    // Beside files a and h lies no square.
    auto holdsTaker = [&](int f) { return f >= 1 && f <= 8 && board[f][rank] == taker; };
    if (board[file][rank] != passed || !(holdsTaker(file - 1) || holdsTaker(file + 1))) return "-";
    if (board[file][crossed] || board[file][left]) return "-";
    return {static_cast<char>('a' + file - 1), whiteToMove ? '6' : '3'};
}

}  // namespace

std::string writeEditFen(const game::Board& board, bool whiteToMove, int enPassantChoice,
                         ChessBoard& setup) {
    dropUnsupportedCastling(board, setup);
    const game::CastlingRights rights{setup.castleWhiteKing, setup.castleWhiteQueen,
                                      setup.castleBlackKing, setup.castleBlackQueen};
    return game::placementText(board) + (whiteToMove ? " w " : " b ") +
           game::castlingText(rights, setup.noCastling) + " " +
           enPassantField(board, whiteToMove, enPassantChoice) + " " +
           std::to_string(setup.halfMoveClock) + " " + std::to_string(setup.fullMoveNumber);
}

std::optional<EditFen> readEditFen(std::string_view text) {
    std::optional<game::FenPosition> pos = game::readFen(text);
    if (!pos) return std::nullopt;
    EditFen fen;
    fen.board = pos->board;
    fen.whiteToMove = pos->whiteToMove;
    fen.castling = pos->castling;
    fen.enPassant = pos->enPassant;
    fen.halfMoveClock = pos->halfMoveClock;
    // The move number's value is not taken: a game from the editor counts from 1.
    fen.fullMoveNumber = pos->moveNumber ? 1 : 0;
    return fen;
}

}  // namespace editor
