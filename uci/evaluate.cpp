#include "evaluate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace evalterms {
Weight weights[COUNT] = {
#include "eval_weights.inc"
};
}  // namespace evalterms

namespace {

using namespace evalterms;

constexpr int PHASE_WEIGHT[6] = {0, 1, 1, 2, 4, 0};
// King attack units: attackers, attacked zone squares, safe checks and a weak shield.
constexpr int KING_ATTACK_WEIGHT[6] = {0, 2, 2, 3, 5, 0};
constexpr int CHECK_WEIGHT[6] = {0, 3, 2, 4, 4, 0};

Bitboard PassedMask[2][64], ForwardFile[2][64], AdjacentFiles[8], KingZone[2][64];

struct TablesInit {
    TablesInit() {
        initBitboards();
        for (int f = 0; f < 8; ++f)
            AdjacentFiles[f] = (f > 0 ? fileBB(f - 1) : 0) | (f < 7 ? fileBB(f + 1) : 0);
        for (int sq = 0; sq < 64; ++sq) {
            int f = fileOf(sq), r = rankOf(sq);
            Bitboard above = 0, below = 0;
            for (int rr = r + 1; rr < 8; ++rr) above |= rankBB(rr);
            for (int rr = r - 1; rr >= 0; --rr) below |= rankBB(rr);
            ForwardFile[WHITE][sq] = fileBB(f) & above;
            ForwardFile[BLACK][sq] = fileBB(f) & below;
            PassedMask[WHITE][sq] = (fileBB(f) | AdjacentFiles[f]) & above;
            PassedMask[BLACK][sq] = (fileBB(f) | AdjacentFiles[f]) & below;
            Bitboard zone = KingAttacks[sq] | bb(sq);
            KingZone[WHITE][sq] = zone | shiftUp<WHITE>(zone);
            KingZone[BLACK][sq] = zone | shiftUp<BLACK>(zone);
        }
    }
} tablesInit;

// Sums weighted terms; with a trace it also records how often each term occurred.
template <bool tracing>
struct Acc {
    int mg = 0, eg = 0;
    Trace* t = nullptr;
    void add(Color c, int term, int n = 1) {
        int k = c == WHITE ? n : -n;
        mg += k * weights[term].mg;
        eg += k * weights[term].eg;
        if constexpr (tracing) t->coef[term] = int16_t(t->coef[term] + k);
    }
};

struct EvalInfo {
    Bitboard attacked[2] = {};
    Bitboard attackedBy[2][6] = {};
    Bitboard attackedTwice[2] = {};
    int kingUnits[2] = {};
    int kingAttackers[2] = {};
};

inline int relSq(Color c, int sq) { return c == WHITE ? sq : sq ^ 56; }
inline int distance(int a, int b) {
    return std::max(std::abs(fileOf(a) - fileOf(b)), std::abs(rankOf(a) - rankOf(b)));
}

void addAttacks(EvalInfo& ei, Color c, PieceType t, Bitboard att) {
    ei.attackedTwice[c] |= ei.attacked[c] & att;
    ei.attacked[c] |= att;
    ei.attackedBy[c][t] |= att;
}

template <Color us, bool tr>
void pawns(const Position& pos, Acc<tr>& acc) {
    constexpr Color them = ~us;
    const Bitboard own = pos.pieces(us, PAWN), enemy = pos.pieces(them, PAWN);
    for (Bitboard b = own; b;) {
        int sq = popLsb(b), f = fileOf(sq);
        if (ForwardFile[us][sq] & own) acc.add(us, DOUBLED);
        bool supported = PawnAttacks[them][sq] & own;
        bool phalanx = KingAttacks[sq] & rankBB(rankOf(sq)) & own;
        bool behindOrLevel = (PassedMask[them][sq] & AdjacentFiles[f] & own) || phalanx;
        if (!(AdjacentFiles[f] & own)) acc.add(us, ISOLATED);
        else if (!behindOrLevel && (PawnAttacks[us][sq + (us == WHITE ? 8 : -8)] & enemy))
            acc.add(us, BACKWARD);
        if (supported) acc.add(us, SUPPORTED);
        if (phalanx) acc.add(us, PHALANX);
    }
}

template <Color us, bool tr>
void passers(const Position& pos, const EvalInfo& ei, Acc<tr>& acc) {
    constexpr Color them = ~us;
    const Bitboard own = pos.pieces(us, PAWN), enemy = pos.pieces(them, PAWN);
    const int ownKing = pos.kingSquare(us), theirKing = pos.kingSquare(them);
    for (Bitboard b = own; b;) {
        int sq = popLsb(b);
        if ((PassedMask[us][sq] & enemy) || (ForwardFile[us][sq] & own)) continue;
        int r = relativeRank(us, sq);
        acc.add(us, PASSED + r);
        int stop = sq + (us == WHITE ? 8 : -8);
        acc.add(us, PASSER_THEIR_KING + r, distance(stop, theirKing));
        acc.add(us, PASSER_OWN_KING + r, distance(stop, ownKing));
        if (pos.pieceOn(stop) != NO_PIECE) {
            acc.add(us, PASSER_BLOCKED + r);
        } else {
            Bitboard path = ForwardFile[us][sq];
            if (!(path & pos.pieces()) && !(path & ei.attacked[them])) acc.add(us, PASSER_FREE + r);
            else if (!(bb(stop) & ei.attacked[them])) acc.add(us, PASSER_SAFE_STOP + r);
        }
    }
}

template <Color us, bool tr>
void pieces(const Position& pos, EvalInfo& ei, Acc<tr>& acc) {
    constexpr Color them = ~us;
    const Bitboard occ = pos.pieces();
    const Bitboard ownPawns = pos.pieces(us, PAWN), enemyPawns = pos.pieces(them, PAWN);
    const Bitboard area = ~(pos.pieces(us) & (pos.pieces(KING) | pos.pieces(PAWN))) &
                          ~pawnAttacksBB<them>(enemyPawns);
    const Bitboard enemyZone = KingZone[them][pos.kingSquare(them)];
    const Bitboard pinned = pos.pinned(us);
    for (PieceType t : {KNIGHT, BISHOP, ROOK, QUEEN}) {
        for (Bitboard b = pos.pieces(us, t); b;) {
            int sq = popLsb(b);
            // Sliders see through their own queens and rooks for their batteries.
            Bitboard att = t == BISHOP ? bishopAttacks(sq, occ ^ pos.pieces(us, QUEEN))
                         : t == ROOK   ? rookAttacks(sq, occ ^ pos.pieces(us, QUEEN) ^ pos.pieces(us, ROOK))
                                       : attacksBB(t, sq, occ);
            if (pinned & bb(sq)) att &= LineBB[pos.kingSquare(us)][sq];
            addAttacks(ei, us, t, att);
            acc.add(us, MOBILITY + t * 28 + popcount(att & area));
            if (att & enemyZone) {
                ei.kingAttackers[them]++;
                ei.kingUnits[them] += KING_ATTACK_WEIGHT[t] + popcount(att & enemyZone);
            }
            int r = relativeRank(us, sq);
            if ((t == KNIGHT || t == BISHOP) && r >= 3 && r <= 5 &&
                (PawnAttacks[them][sq] & ownPawns) &&
                !(PassedMask[us][sq] & AdjacentFiles[fileOf(sq)] & enemyPawns))
                acc.add(us, t == KNIGHT ? KNIGHT_OUTPOST : BISHOP_OUTPOST);
            if (t == ROOK) {
                Bitboard file = fileBB(fileOf(sq));
                if (!(file & ownPawns)) acc.add(us, (file & enemyPawns) ? ROOK_SEMI_OPEN : ROOK_OPEN);
                if (r == 6 && relativeRank(us, pos.kingSquare(them)) == 7) acc.add(us, ROOK_SEVENTH);
            }
        }
    }
    if (moreThanOne(pos.pieces(us, BISHOP))) acc.add(us, BISHOP_PAIR);
}

template <Color us, bool tr>
void kingSafety(const Position& pos, const EvalInfo& ei, Acc<tr>& acc) {
    constexpr Color them = ~us;
    const int ksq = pos.kingSquare(us);
    const Bitboard ownPawns = pos.pieces(us, PAWN), enemyPawns = pos.pieces(them, PAWN);
    const int weight = pos.pieces(them, QUEEN) ? 2 : 1;
    int kf = std::clamp(fileOf(ksq), 1, 6);
    int shieldLoss = 0;
    for (int f = kf - 1; f <= kf + 1; ++f) {
        Bitboard mine = ownPawns & fileBB(f) & PassedMask[us][ksq ^ (ksq & 7) ^ f];
        if (!mine) {
            acc.add(us, SHIELD_MISSING, weight);
            shieldLoss += 2;
        } else {
            int r = relativeRank(us, us == WHITE ? lsb(mine) : msb(mine));
            if (r == 2) acc.add(us, SHIELD_ADVANCED, weight);
            else if (r > 2) {
                acc.add(us, SHIELD_FAR, weight);
                shieldLoss += 1;
            }
        }
        if (!(ownPawns & fileBB(f))) {
            acc.add(us, (enemyPawns & fileBB(f)) ? KING_SEMI_OPEN_FILE : KING_OPEN_FILE, weight);
            shieldLoss += 1;
        }
    }
    int units = ei.kingUnits[us];
    if (ei.kingAttackers[us] >= 2 || (ei.kingAttackers[us] && pos.pieces(them, QUEEN))) {
        // Safe checks: squares the enemy can check from that we do not guard.
        const Bitboard occ = pos.pieces();
        const Bitboard safe = ~ei.attacked[us] & ~pos.pieces(them);
        const Bitboard rookLines = rookAttacks(ksq, occ), diagLines = bishopAttacks(ksq, occ);
        units += CHECK_WEIGHT[KNIGHT] * popcount(KnightAttacks[ksq] & ei.attackedBy[them][KNIGHT] & safe);
        units += CHECK_WEIGHT[BISHOP] * popcount(diagLines & ei.attackedBy[them][BISHOP] & safe);
        units += CHECK_WEIGHT[ROOK] * popcount(rookLines & ei.attackedBy[them][ROOK] & safe);
        units += CHECK_WEIGHT[QUEEN] *
                 popcount((rookLines | diagLines) & ei.attackedBy[them][QUEEN] & safe);
        // Zone squares attacked twice and defended only by the king.
        Bitboard weak = KingZone[us][ksq] & ei.attackedTwice[them] &
                        ~(ei.attacked[us] & ~ei.attackedBy[us][KING]);
        units += popcount(weak) + shieldLoss;
        if (!pos.pieces(them, QUEEN)) units /= 2;
        acc.add(us, KING_DANGER, std::min(units * units, 1200) / 8);
        acc.add(us, KING_ATTACK, units);
    }
}

template <Color us, bool tr>
void threats(const Position& pos, const EvalInfo& ei, Acc<tr>& acc) {
    constexpr Color them = ~us;
    const Bitboard nonPawn = pos.pieces(them) & ~pos.pieces(PAWN) & ~pos.pieces(KING);
    acc.add(us, THREAT_BY_PAWN, popcount(pawnAttacksBB<us>(pos.pieces(us, PAWN)) & nonPawn));
    Bitboard minorAtt = ei.attackedBy[us][KNIGHT] | ei.attackedBy[us][BISHOP];
    acc.add(us, THREAT_BY_MINOR,
            popcount(minorAtt & (pos.pieces(them, ROOK) | pos.pieces(them, QUEEN))));
    acc.add(us, THREAT_BY_ROOK, popcount(ei.attackedBy[us][ROOK] & pos.pieces(them, QUEEN)));
    Bitboard hanging = pos.pieces(them) & ~pos.pieces(KING) & ei.attacked[us] & ~ei.attacked[them];
    acc.add(us, HANGING, popcount(hanging));
}

// Scale factor out of 64 for endgames that are hard to win.
int scale(const Position& pos, int eg) {
    Color strong = eg > 0 ? WHITE : BLACK;
    Color weak = ~strong;
    auto npm = [&pos](Color c) {
        return popcount(pos.pieces(c, KNIGHT)) * 320 + popcount(pos.pieces(c, BISHOP)) * 330 +
               popcount(pos.pieces(c, ROOK)) * 500 + popcount(pos.pieces(c, QUEEN)) * 950;
    };
    if (!pos.pieces(strong, PAWN) && npm(strong) - npm(weak) <= 330) return npm(strong) < 500 ? 0 : 8;
    if (popcount(pos.pieces(strong, BISHOP)) == 1 && popcount(pos.pieces(weak, BISHOP)) == 1 &&
        npm(WHITE) == 330 && npm(BLACK) == 330) {
        constexpr Bitboard DARK = 0xAA55AA55AA55AA55ULL;
        bool opposite = bool(pos.pieces(WHITE, BISHOP) & DARK) != bool(pos.pieces(BLACK, BISHOP) & DARK);
        if (opposite) return 24;
    }
    return 64;
}

// White's view, before tapering: mg, eg, phase and scale.
template <bool tr>
void evaluateTerms(const Position& pos, Acc<tr>& acc, int& phase) {
    phase = 0;
    for (Bitboard b = pos.pieces(); b;) {
        int sq = popLsb(b);
        Piece p = pos.pieceOn(sq);
        PieceType t = typeOf(p);
        acc.add(colorOf(p), MATERIAL + int(t));
        acc.add(colorOf(p), PST + t * 64 + relSq(colorOf(p), sq));
        phase += PHASE_WEIGHT[t];
    }
    EvalInfo ei;
    for (Color c : {WHITE, BLACK}) {
        Bitboard pawnAtt = c == WHITE ? pawnAttacksBB<WHITE>(pos.pieces(c, PAWN))
                                      : pawnAttacksBB<BLACK>(pos.pieces(c, PAWN));
        addAttacks(ei, c, PAWN, pawnAtt);
        addAttacks(ei, c, KING, KingAttacks[pos.kingSquare(c)]);
    }
    pawns<WHITE>(pos, acc);
    pawns<BLACK>(pos, acc);
    pieces<WHITE>(pos, ei, acc);
    pieces<BLACK>(pos, ei, acc);
    kingSafety<WHITE>(pos, ei, acc);
    kingSafety<BLACK>(pos, ei, acc);
    passers<WHITE>(pos, ei, acc);
    passers<BLACK>(pos, ei, acc);
    threats<WHITE>(pos, ei, acc);
    threats<BLACK>(pos, ei, acc);
    acc.add(pos.sideToMove(), TEMPO);
    phase = std::min(phase, 24);
}

}  // namespace

int evaluate(const Position& pos) {
    if (pos.insufficientMaterial()) return 0;
    Acc<false> acc;
    int phase;
    evaluateTerms(pos, acc, phase);
    int mg = acc.mg, eg = acc.eg;
    eg = eg * scale(pos, eg) / 64;
    int v = (mg * phase + eg * (24 - phase)) / 24;
    return pos.sideToMove() == WHITE ? v : -v;
}

namespace evalterms {

bool trace(const Position& pos, Trace& t) {
    std::memset(&t, 0, sizeof t);
    if (pos.insufficientMaterial()) return false;
    Acc<true> acc;
    acc.t = &t;
    evaluateTerms(pos, acc, t.phase);
    t.scale = scale(pos, acc.eg);
    return true;
}

}  // namespace evalterms

}  // namespace eng
