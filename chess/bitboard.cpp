/*
 * Fills the attack tables that the rest of the program reads, once per process. Knight, king and
 * pawn attacks follow from board geometry; rook and bishop attacks are stored in slices of one
 * table per piece type, indexed through a multiplier found by trial. The between and line tables
 * come last, since they are built from finished slider attacks. initBitboards must return before a
 * table is used.
 */
#include "chess/bitboard.h"

#include <mutex>

namespace chess {

Bitboard PawnAttacks[2][64];
Bitboard KnightAttacks[64];
Bitboard KingAttacks[64];
Bitboard BetweenBB[64][64];
Bitboard LineBB[64][64];
Magic RookMagics[64];
Magic BishopMagics[64];

namespace {

// Exactly one slot per relevant occupancy: for rooks 4 corners x 4096 + 24 edge squares x 2048 +
// 36 inner squares x 1024 = 102400.
Bitboard rookTable[0x19000];
Bitboard bishopTable[0x1480];

// Follows each ray up to and including the first occupied square, whatever stands there.
Bitboard slide(int sq, Bitboard occ, const int (*dirs)[2]) {
    Bitboard result = 0;
    for (int d = 0; d < 4; ++d) {
        int f = fileOf(sq) + dirs[d][0], r = rankOf(sq) + dirs[d][1];
        while (f >= 0 && f < 8 && r >= 0 && r < 8) {
            int s = makeSquare(f, r);
            result |= bb(s);
            if (occ & bb(s)) break;
            f += dirs[d][0];
            r += dirs[d][1];
        }
    }
    return result;
}

constexpr int ROOK_DIRS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BISHOP_DIRS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// The state must start nonzero, as the shifts and xors would keep zero at zero forever.
struct Rng {
    uint64_t s;
    uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ULL;
    }
    // Leaves about one bit in eight set; sparse multipliers succeed more often.
    uint64_t sparse() { return next() & next() & next(); }
};

// Finds a collision-free multiplier for every square by trial, from a fixed seed.
void initMagics(Magic* magics, Bitboard* table, const int (*dirs)[2]) {
    Bitboard occupancy[4096], reference[4096];
    // Stamps each slot with the attempt that wrote it, so a failed try needs no clearing.
    int epoch[4096] = {}, attempt = 0;
    Rng rng{0x9E3779B97F4A7C15ULL};
    Bitboard* next = table;
    for (int sq = 0; sq < 64; ++sq) {
        // A blocker on a ray's last square changes nothing, so it is left out; a rook on a1 keeps
        // a2-a7 and b1-g1, 12 bits.
        Bitboard edges = ((rankBB(0) | rankBB(7)) & ~rankBB(rankOf(sq))) |
                         ((fileBB(0) | fileBB(7)) & ~fileBB(fileOf(sq)));
        Magic& m = magics[sq];
        m.mask = slide(sq, 0, dirs) & ~edges;
        m.shift = 64 - popcount(m.mask);
        m.attacks = next;
        int size = 0;
        Bitboard b = 0;
        do {
            occupancy[size] = b;
            reference[size] = slide(sq, b, dirs);
            ++size;
            // Steps through every subset of the mask: for binary 101 it gives 0, 1, 4, 5, then 0,
            // which ends the loop.
            b = (b - m.mask) & m.mask;
        } while (b);
        next += size;
        for (;;) {
            do m.magic = rng.sparse();
            while (popcount((m.magic * m.mask) >> 56) < 6);
            ++attempt;
            int i = 0;
            for (; i < size; ++i) {
                unsigned idx = m.index(occupancy[i]);
                if (epoch[idx] < attempt) {
                    epoch[idx] = attempt;
                    m.attacks[idx] = reference[i];
                } else if (m.attacks[idx] != reference[i]) {
                    // Sharing a slot is fine while the attacks are equal; only differing ones
                    // reject the multiplier.
                    break;
                }
            }
            if (i == size) break;
        }
    }
}

void initTables() {
    for (int sq = 0; sq < 64; ++sq) {
        Bitboard b = bb(sq);
        PawnAttacks[WHITE][sq] = pawnAttacksBB<WHITE>(b);
        PawnAttacks[BLACK][sq] = pawnAttacksBB<BLACK>(b);
        KnightAttacks[sq] = 0;
        KingAttacks[sq] = 0;
        const int knight[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                  {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
        for (auto& d : knight) {
            int f = fileOf(sq) + d[0], r = rankOf(sq) + d[1];
            // Checking file and rank separately stops jumps from wrapping round the board's edge.
            if (f >= 0 && f < 8 && r >= 0 && r < 8) KnightAttacks[sq] |= bb(makeSquare(f, r));
        }
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                int f = fileOf(sq) + df, r = rankOf(sq) + dr;
                if ((df || dr) && f >= 0 && f < 8 && r >= 0 && r < 8)
                    KingAttacks[sq] |= bb(makeSquare(f, r));
            }
    }
    initMagics(RookMagics, rookTable, ROOK_DIRS);
    initMagics(BishopMagics, bishopTable, BISHOP_DIRS);
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            BetweenBB[a][b] = LineBB[a][b] = 0;
            if (a == b) continue;
            for (PieceType t : {BISHOP, ROOK}) {
                if (attacksBB(t, a, 0) & bb(b)) {
                    LineBB[a][b] = (attacksBB(t, a, 0) & attacksBB(t, b, 0)) | bb(a) | bb(b);
                    // With each square blocking the other's ray, only the squares strictly between
                    // remain: a1 and d4 give b2 and c3. Unaligned pairs stay 0.
                    BetweenBB[a][b] = attacksBB(t, a, bb(b)) & attacksBB(t, b, bb(a));
                }
            }
        }
}

}  // namespace

void initBitboards() {
    static std::once_flag once;
    // Concurrent callers wait here until the tables are complete; later calls do nothing.
    std::call_once(once, initTables);
}

}  // namespace chess
