#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The game screen's position as plain data: a board of piece letters indexed
// [file][rank] (1..8; index 0 is never a square and stays 0), and the fields of a
// position text around it.
namespace game {

using Board = std::array<std::array<char, 9>, 9>;

struct Square {
    int file = 0, rank = 0;
    bool operator==(const Square&) const = default;
};

// Colour tests as the game makes them: 'B'..'Y' white, 'b'..'y' black.
inline bool isWhitePiece(char c) { return c >= 'B' && c <= 'Y'; }
inline bool isBlackPiece(char c) { return c >= 'b' && c <= 'y'; }
inline bool isOnBoard(int file, int rank) {
    return file >= 1 && file <= 8 && rank >= 1 && rank <= 8;
}

// "e4" for (5, 4).
std::string squareName(Square sq);
// The square a text such as "e3" names; nothing unless it is a file a..h and a rank 1..8.
std::optional<Square> parseSquare(std::string_view text);

struct CastlingRights {
    bool whiteKing = false, whiteQueen = false, blackKing = false, blackQueen = false;
    bool any() const { return whiteKing || whiteQueen || blackKing || blackQueen; }
};

// What a position text holds, read field by field as the game reads it.
struct FenPosition {
    Board board{};
    bool whiteToMove = true;
    CastlingRights castling;
    bool noCastling = false;        // the castling field held '-'
    std::string enPassant = "-";    // field 4 as it stands
    int halfMoveClock = 0;          // field 5
    std::optional<int> moveNumber;  // field 6 (at least 1); unset when absent
};

// Reads a position text. Nothing unless the placement is eight ranks of eight squares
// of piece letters (KQRBNP, kqrbnp) and digits, and the side and castling fields are
// there. A half-move field "-" stops the reader before the move number.
[[nodiscard]] std::optional<FenPosition> readFen(std::string_view text);

// The placement field of a board, rank 8 first.
std::string placementText(const Board& board);

// The castling field: "-" when noCastling is set or no right remains, else K, Q, k, q.
std::string castlingText(CastlingRights rights, bool noCastling);

}  // namespace game
