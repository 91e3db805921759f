/*
 * Produces legal moves without making and testing each one. generateLegal clears the list and
 * picks a side; generate then adds king moves, works out which squares answer a check and which
 * pieces are pinned, and filters the moves of the other pieces and of pawnMoves with both. En
 * passant gets its own test because it empties two squares at once. perft walks the resulting tree
 * with makeMove and unmakeMove.
 */
#include "chess/movegen.h"

namespace chess {

namespace {

template <bool tacticalOnly>
inline void addPromotions(MoveList& list, int from, int to) {
    list.add(makeMove(from, to, PROMOTION, QUEEN));
    if (!tacticalOnly) {
        list.add(makeMove(from, to, PROMOTION, ROOK));
        list.add(makeMove(from, to, PROMOTION, BISHOP));
        list.add(makeMove(from, to, PROMOTION, KNIGHT));
    }
}

template <Color us, bool tacticalOnly>
void pawnMoves(const Position& pos, MoveList& list, Bitboard mask, Bitboard pinned, int ksq) {
    constexpr Color them = ~us;
    constexpr int up = us == WHITE ? 8 : -8;
    constexpr Bitboard rank7 = us == WHITE ? rankBB(6) : rankBB(1);
    constexpr Bitboard rank3 = us == WHITE ? rankBB(2) : rankBB(5);
    const Bitboard empty = ~pos.pieces(), enemy = pos.pieces(them);
    const Bitboard pawns = pos.pieces(us, PAWN);

    Bitboard free = pawns & ~pinned;
    Bitboard normal = free & ~rank7, promoting = free & rank7;
    // single is left unmasked: in check, a one-square push may not help while the two-square push
    // through the same square blocks the line, so mask is applied to each result separately.
    Bitboard single = shiftUp<us>(normal) & empty;
    if (!tacticalOnly) {
        Bitboard dbl = shiftUp<us>(single & rank3) & empty & mask;
        Bitboard s = single & mask;
        while (s) {
            int to = popLsb(s);
            list.add(makeMove(to - up, to));
        }
        while (dbl) {
            int to = popLsb(dbl);
            list.add(makeMove(to - 2 * up, to));
        }
    }
    // Steps matching westOf and eastOf, subtracted to find the origin: a white pawn that reaches
    // 43 by the west shift came from 43 - 7 = 36.
    constexpr int west = us == WHITE ? 7 : -9, east = us == WHITE ? 9 : -7;
    auto westOf = [](Bitboard b) { return us == WHITE ? shiftNorthWest(b) : shiftSouthWest(b); };
    auto eastOf = [](Bitboard b) { return us == WHITE ? shiftNorthEast(b) : shiftSouthEast(b); };
    for (Bitboard b = westOf(normal) & enemy & mask; b;) {
        int to = popLsb(b);
        list.add(makeMove(to - west, to));
    }
    for (Bitboard b = eastOf(normal) & enemy & mask; b;) {
        int to = popLsb(b);
        list.add(makeMove(to - east, to));
    }
    if (promoting) {
        for (Bitboard b = shiftUp<us>(promoting) & empty & mask; b;) {
            int to = popLsb(b);
            addPromotions<tacticalOnly>(list, to - up, to);
        }
        for (Bitboard b = westOf(promoting) & enemy & mask; b;) {
            int to = popLsb(b);
            addPromotions<tacticalOnly>(list, to - west, to);
        }
        for (Bitboard b = eastOf(promoting) & enemy & mask; b;) {
            int to = popLsb(b);
            addPromotions<tacticalOnly>(list, to - east, to);
        }
    }
    // Pinned pawns move only along the line through their king.
    for (Bitboard p = pawns & pinned; p;) {
        int from = popLsb(p);
        Bitboard line = LineBB[ksq][from];
        Bitboard targets = PawnAttacks[us][from] & enemy;
        int to = from + up;
        if (!tacticalOnly && (bb(to) & empty)) {
            targets |= bb(to);
            if ((bb(from) & (us == WHITE ? rankBB(1) : rankBB(6))) && (bb(to + up) & empty))
                targets |= bb(to + up);
        }
        for (Bitboard t = targets & line & mask; t;) {
            int sq = popLsb(t);
            if (bb(from) & rank7)
                addPromotions<tacticalOnly>(list, from, sq);
            else
                list.add(makeMove(from, sq));
        }
    }
    int ep = pos.epSquare();
    if (ep >= 0) {
        int capSq = ep - up;
        for (Bitboard b = PawnAttacks[them][ep] & pawns; b;) {
            int from = popLsb(b);
            Bitboard occ = (pos.pieces() ^ bb(from) ^ bb(capSq)) | bb(ep);
            // attackersTo looks up pieces whether or not occ holds them, so the captured pawn has
            // to be masked out by hand. Testing the king on the final occupancy covers pins,
            // checks and the case where both pawns leave a rank and open it to a rook; mask is
            // therefore not used.
            Bitboard attackers = pos.attackersTo(ksq, occ) & enemy & ~bb(capSq);
            if (!attackers) list.add(makeMove(from, ep, EN_PASSANT));
        }
    }
}

template <Color us, GenType type>
void generate(const Position& pos, MoveList& list) {
    constexpr Color them = ~us;
    const Bitboard occ = pos.pieces(), own = pos.pieces(us), enemy = pos.pieces(them);
    const int ksq = pos.kingSquare(us);
    const Bitboard checkers = pos.checkers();
    const bool tacticalOnly = type == GEN_TACTICAL && !checkers;

    Bitboard targets = KingAttacks[ksq] & ~own & (tacticalOnly ? enemy : ~0ULL);
    // The king is lifted off first; otherwise it would shield the square behind it and a retreat
    // along the checking line would look legal.
    const Bitboard occNoKing = occ ^ bb(ksq);
    while (targets) {
        int to = popLsb(targets);
        if (!pos.attacked(to, them, occNoKing)) list.add(makeMove(ksq, to));
    }
    // Two checkers cannot both be captured or blocked by one move, so only king moves count.
    if (moreThanOne(checkers)) return;

    // With one checker, a move must capture it or land between it and the king. BetweenBB has to
    // be empty for a knight or adjacent checker, leaving just the capture.
    const Bitboard mask = checkers ? (BetweenBB[ksq][lsb(checkers)] | checkers) : ~0ULL;
    const Bitboard pinned = pos.pinned(us);
    const Bitboard pieceTargets = ~own & mask & (tacticalOnly ? enemy : ~0ULL);

    // A pinned knight has no moves: no knight jump stays on the line to its king.
    for (Bitboard b = pos.pieces(us, KNIGHT) & ~pinned; b;) {
        int from = popLsb(b);
        for (Bitboard t = KnightAttacks[from] & pieceTargets; t;)
            list.add(makeMove(from, popLsb(t)));
    }
    // Queens go through this loop for diagonals and the next for straight lines, so no queen move
    // is added twice.
    for (Bitboard b = (pos.pieces(us, BISHOP) | pos.pieces(us, QUEEN)) & own; b;) {
        int from = popLsb(b);
        Bitboard t = bishopAttacks(from, occ) & pieceTargets;
        if (pinned & bb(from)) t &= LineBB[ksq][from];
        while (t) list.add(makeMove(from, popLsb(t)));
    }
    for (Bitboard b = (pos.pieces(us, ROOK) | pos.pieces(us, QUEEN)) & own; b;) {
        int from = popLsb(b);
        Bitboard t = rookAttacks(from, occ) & pieceTargets;
        if (pinned & bb(from)) t &= LineBB[ksq][from];
        while (t) list.add(makeMove(from, popLsb(t)));
    }
    if (tacticalOnly)
        pawnMoves<us, true>(pos, list, mask, pinned, ksq);
    else
        pawnMoves<us, false>(pos, list, mask, pinned, ksq);

    if (type == GEN_ALL && !checkers) {
        int rights = pos.castlingRights() >> (us == WHITE ? 0 : 2);
        if ((rights & 1) && !(occ & (bb(ksq + 1) | bb(ksq + 2))) &&
            !pos.attacked(ksq + 1, them, occ) && !pos.attacked(ksq + 2, them, occ))
            list.add(makeMove(ksq, ksq + 2, CASTLING));
        // Three squares must be empty but only two unattacked: the king does not cross ksq - 3,
        // just the rook does.
        if ((rights & 2) && !(occ & (bb(ksq - 1) | bb(ksq - 2) | bb(ksq - 3))) &&
            !pos.attacked(ksq - 1, them, occ) && !pos.attacked(ksq - 2, them, occ))
            list.add(makeMove(ksq, ksq - 2, CASTLING));
    }
}

}  // namespace

template <GenType type>
void generateLegal(const Position& pos, MoveList& list) {
    list.size = 0;
    if (pos.sideToMove() == WHITE)
        generate<WHITE, type>(pos, list);
    else
        generate<BLACK, type>(pos, list);
}

template void generateLegal<GEN_ALL>(const Position&, MoveList&);
template void generateLegal<GEN_TACTICAL>(const Position&, MoveList&);

uint64_t perft(Position& pos, int depth, const std::atomic<bool>* stop) {
    // Near the leaves the flag is not read, which keeps the atomic load out of the most frequent
    // calls.
    if (stop && depth >= 3 && stop->load(std::memory_order_relaxed)) return 0;
    MoveList list;
    generateLegal<GEN_ALL>(pos, list);
    // The list is already legal, so at depth 1 its size is the leaf count and no move needs
    // making.
    if (depth <= 1) return depth == 1 ? uint64_t(list.size) : 1;
    uint64_t nodes = 0;
    for (Move m : list) {
        pos.makeMove(m);
        nodes += perft(pos, depth - 1, stop);
        pos.unmakeMove(m);
    }
    return nodes;
}

}  // namespace chess
