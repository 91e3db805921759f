#include "tools/puzzlegen/blunders.h"

#include "chess/movegen.h"
#include "tools/puzzlegen/mate_prover.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The exact search of a short mate where a sacrificial check or a back rank invites one: a
// mate in 2 or 3 is decided within the budget, many mates in 4 are found.
constexpr int kHintMateMoves = 4;
constexpr int64_t kHintMateNodes = 10000;

// Their king on its first rank with every square in front of it taken by its own men or
// covered by us, and a rook or queen of ours that reaches that rank.
bool backRankChance(const Position& pos) {
    const Color us = pos.sideToMove(), them = ~us;
    const int k = pos.kingSquare(them);
    if (relativeRank(them, k) != 0 || !backRankFront(pos, them).shutIn()) return false;
    const Bitboard occ = pos.pieces(), rank = rankBB(rankOf(k));
    for (Bitboard heavy = pos.pieces(us, ROOK) | pos.pieces(us, QUEEN); heavy;)
        if (rookAttacks(popLsb(heavy), occ) & rank & ~pos.pieces(us)) return true;
    return false;
}

}  // namespace

std::vector<Move> plausibleAlternatives(const Position& pos, Move played) {
    MoveList legal;
    generateLegal<GEN_ALL>(pos, legal);
    std::vector<Move> out;
    for (Move m : legal)
        if (m != played && pos.seeGe(m, 0)) out.push_back(m);
    return out;
}

ThemeHints themeHints(const Position& start) {
    ThemeHints h;
    const Color us = start.sideToMove(), them = ~us;
    MoveList legal;
    generateLegal<GEN_ALL>(start, legal);
    Position pos = start;
    bool mateChance = backRankChance(start);
    for (Move m : legal) {
        const bool sacrifice = givesMaterialUp(pos, m);
        // A fork or skewer from a square where the piece is lost wins nothing.
        const bool safe = pos.seeGe(m, 0);
        const int from = fromSq(m), to = toSq(m);
        const int moverValue = PIECE_VALUE[typeOf(pos.movedPiece(m))];
        pos.makeMove(m);
        mateChance |= sacrifice && pos.inCheck();
        if (safe) {
            // Two targets besides pawns: a pawn is rarely what a fork wins.
            h.fork |= moreThanOne(forkTargets(pos, to) & ~pos.pieces(PAWN));
            // What stands behind must be worth the slider, or have no defender.
            for (Bitboard b = skewered(pos, to); b && !h.skewer;) {
                int sq = popLsb(b);
                h.skewer = PIECE_VALUE[typeOf(pos.pieceOn(sq))] >= moverValue ||
                           !(pos.attackersTo(sq, pos.pieces()) & pos.pieces(them));
            }
        }
        h.discovered |= unmasks(pos, us, from, to);
        pos.unmakeMove(m);
    }
    if (mateChance) {
        MateSearch s = shortestMate(start, kHintMateMoves, kHintMateNodes);
        h.shortMate = s.found == Verdict::Yes && s.keys.size() == 1;
        h.sacrificeMate = h.shortMate && s.moves > 1 && givesMaterialUp(start, s.keys[0]);
    }
    return h;
}

}  // namespace puzzlegen
