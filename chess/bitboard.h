// Bitboard helpers and precomputed attack tables.
#pragma once

#include <bit>

#include "chess/types.h"

namespace chess {

constexpr Bitboard FILE_A = 0x0101010101010101ULL;
constexpr Bitboard RANK_1 = 0xFFULL;

// Squares run along a rank first: bits 0 to 7 are the first rank and adding 8 climbs one rank,
// which the shifts below rely on.
constexpr Bitboard bb(int sq) {
    assert(isSquare(sq));
    return 1ULL << sq;
}
constexpr Bitboard fileBB(int f) {
    assert(f >= 0 && f < 8);
    return FILE_A << f;
}
constexpr Bitboard rankBB(int r) {
    assert(r >= 0 && r < 8);
    return RANK_1 << (8 * r);
}
inline int popcount(Bitboard b) { return std::popcount(b); }
inline int lsb(Bitboard b) {
    assert(b);
    // An empty set would give 64, which is no square, so callers must test for empty first.
    return std::countr_zero(b);
}
inline int popLsb(Bitboard& b) {
    int s = lsb(b);
    // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND clears just that
    // bit: 0b1100 becomes 0b1000 and 2 is returned.
    b &= b - 1;
    return s;
}
constexpr bool moreThanOne(Bitboard b) { return b & (b - 1); }

template <Color c>
constexpr Bitboard shiftUp(Bitboard b) {
    return c == WHITE ? b << 8 : b >> 8;
}
// The edge file is cleared before shifting, or pieces would wrap round the board: bit 7 shifted by
// 9 would land on 16, at the opposite edge.
constexpr Bitboard shiftNorthEast(Bitboard b) { return (b & ~fileBB(7)) << 9; }
constexpr Bitboard shiftNorthWest(Bitboard b) { return (b & ~FILE_A) << 7; }
constexpr Bitboard shiftSouthEast(Bitboard b) { return (b & ~fileBB(7)) >> 7; }
constexpr Bitboard shiftSouthWest(Bitboard b) { return (b & ~FILE_A) >> 9; }

template <Color c>
constexpr Bitboard pawnAttacksBB(Bitboard b) {
    return c == WHITE ? shiftNorthEast(b) | shiftNorthWest(b)
                      : shiftSouthEast(b) | shiftSouthWest(b);
}

struct Magic {
    Bitboard mask;
    Bitboard magic;
    Bitboard* attacks;
    int shift;
    // Blockers outside mask cannot change the result, so they are dropped first. The product wraps
    // modulo 2^64 and is shifted down to an offset into attacks.
    unsigned index(Bitboard occ) const { return unsigned(((occ & mask) * magic) >> shift); }
};

extern Bitboard PawnAttacks[2][64];
extern Bitboard KnightAttacks[64];
extern Bitboard KingAttacks[64];
extern Bitboard BetweenBB[64][64];  // squares strictly between two aligned squares
extern Bitboard LineBB[64][64];     // the full line through two aligned squares, else 0
extern Magic RookMagics[64];
extern Magic BishopMagics[64];

// Fills the tables; call once before anything else.
void initBitboards();

inline Bitboard rookAttacks(int sq, Bitboard occ) {
    assert(isSquare(sq));
    const Magic& m = RookMagics[sq];
    return m.attacks[m.index(occ)];
}
inline Bitboard bishopAttacks(int sq, Bitboard occ) {
    assert(isSquare(sq));
    const Magic& m = BishopMagics[sq];
    return m.attacks[m.index(occ)];
}
inline Bitboard queenAttacks(int sq, Bitboard occ) {
    return rookAttacks(sq, occ) | bishopAttacks(sq, occ);
}
inline Bitboard attacksBB(PieceType t, int sq, Bitboard occ) {
    switch (t) {
        case KNIGHT:
            return KnightAttacks[sq];
        case BISHOP:
            return bishopAttacks(sq, occ);
        case ROOK:
            return rookAttacks(sq, occ);
        case QUEEN:
            return queenAttacks(sq, occ);
        case KING:
            return KingAttacks[sq];
        // Pawns get an empty set here because their attacks depend on colour; PawnAttacks and
        // pawnAttacksBB take one.
        default:
            return 0;
    }
}

}  // namespace chess
