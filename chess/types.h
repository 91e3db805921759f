// The basic types of the rules: colours, pieces, squares and moves. Debug builds assert that
// squares, pieces and moves handed to the rules are real ones; release builds trust them.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

namespace chess {

using Bitboard = uint64_t;
using Key = uint64_t;

enum Color : int { WHITE, BLACK };
enum PieceType : int { PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING, NO_TYPE };
// Piece = color * 6 + type; NO_PIECE marks an empty square.
enum Piece : int { NO_PIECE = 12 };

constexpr int MAX_MOVES = 256;

// The standard start position.
inline constexpr char START_FEN[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

constexpr bool isSquare(int sq) { return sq >= 0 && sq < 64; }
constexpr bool isPiece(Piece p) { return p >= 0 && p < NO_PIECE; }

constexpr Color operator~(Color c) { return Color(c ^ 1); }
constexpr Piece makePiece(Color c, PieceType t) {
    assert((c == WHITE || c == BLACK) && t >= PAWN && t <= KING);
    return Piece(c * 6 + t);
}
constexpr PieceType typeOf(Piece p) {
    assert(isPiece(p));
    return PieceType(p % 6);
}
constexpr Color colorOf(Piece p) {
    assert(isPiece(p));
    return Color(p / 6);
}

constexpr int fileOf(int sq) {
    assert(isSquare(sq));
    return sq & 7;
}
constexpr int rankOf(int sq) {
    assert(isSquare(sq));
    return sq >> 3;
}
constexpr int makeSquare(int file, int rank) {
    assert(file >= 0 && file < 8 && rank >= 0 && rank < 8);
    return rank * 8 + file;
}
// Rank as seen from the side c (0 = own back rank).
constexpr int relativeRank(Color c, int sq) { return c == WHITE ? rankOf(sq) : 7 - rankOf(sq); }

// Material by piece type in centipawns, as exchanges count it: no exchange is worth the king,
// and an empty square (NO_TYPE) holds nothing.
constexpr int PIECE_VALUE[7] = {100, 320, 330, 500, 950, 20000, 0};

// A move in 16 bits: origin, target, promotion piece and kind.
using Move = uint16_t;
enum MoveKind : int { NORMAL = 0, PROMOTION = 1, EN_PASSANT = 2, CASTLING = 3 };
constexpr Move MOVE_NONE = 0;
constexpr Move MOVE_NULL = 65;

constexpr Move makeMove(int from, int to, MoveKind kind = NORMAL, PieceType promo = KNIGHT) {
    assert(isSquare(from) && isSquare(to) && from != to && promo >= KNIGHT && promo <= QUEEN);
    return Move(from | (to << 6) | ((promo - KNIGHT) << 12) | (kind << 14));
}
constexpr int fromSq(Move m) { return m & 63; }
constexpr int toSq(Move m) { return (m >> 6) & 63; }
constexpr MoveKind kindOf(Move m) { return MoveKind(m >> 14); }
constexpr PieceType promoType(Move m) {
    assert(kindOf(m) == PROMOTION);
    return PieceType(((m >> 12) & 3) + KNIGHT);
}
// A move of a piece: neither MOVE_NONE nor MOVE_NULL, whose origin is their target.
constexpr bool isMove(Move m) { return fromSq(m) != toSq(m); }

inline std::string squareName(int sq) { return {char('a' + fileOf(sq)), char('1' + rankOf(sq))}; }

inline std::string moveToUci(Move m) {
    if (m == MOVE_NONE) return "(none)";
    if (m == MOVE_NULL) return "0000";
    std::string s = squareName(fromSq(m)) + squareName(toSq(m));
    if (kindOf(m) == PROMOTION) s += "nbrq"[promoType(m) - KNIGHT];
    return s;
}

}  // namespace chess
