#include "evaluate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

struct Score {
    int mg = 0, eg = 0;
    Score& operator+=(Score o) {
        mg += o.mg;
        eg += o.eg;
        return *this;
    }
    Score& operator-=(Score o) {
        mg -= o.mg;
        eg -= o.eg;
        return *this;
    }
};
constexpr Score S(int mg, int eg) { return {mg, eg}; }
Score operator*(Score s, int k) { return {s.mg * k, s.eg * k}; }

constexpr Score MATERIAL[6] = {S(80, 100), S(320, 300), S(330, 320), S(460, 520), S(950, 980),
                               S(0, 0)};
constexpr int PHASE_WEIGHT[6] = {0, 1, 1, 2, 4, 0};

constexpr Score BISHOP_PAIR = S(30, 55);
constexpr Score ROOK_OPEN = S(28, 10), ROOK_SEMI_OPEN = S(12, 6), ROOK_SEVENTH = S(10, 25);
constexpr Score DOUBLED = S(-8, -20), ISOLATED = S(-10, -14), BACKWARD = S(-6, -8);
constexpr Score PHALANX = S(6, 6), SUPPORTED = S(8, 8);
constexpr Score OUTPOST = S(22, 12);
constexpr Score THREAT_BY_PAWN = S(45, 35), THREAT_BY_MINOR = S(25, 25);
constexpr Score THREAT_BY_ROOK = S(25, 20), HANGING = S(20, 12);
constexpr Score TEMPO = S(12, 0);
constexpr Score PASSED[8] = {S(0, 0),   S(2, 8),   S(5, 12),   S(12, 25),
                             S(30, 50), S(55, 95), S(85, 150), S(0, 0)};
constexpr int KING_ATTACK_WEIGHT[6] = {0, 2, 2, 3, 5, 0};
constexpr int CHECK_WEIGHT[6] = {0, 3, 2, 4, 4, 0};

Score PST[6][64];  // from white's side; black mirrors the rank
Score MOBILITY[6][28];
Bitboard PassedMask[2][64], ForwardFile[2][64], AdjacentFiles[8], KingZone[2][64];

int centerDistance(int x) { return x < 4 ? 3 - x : x - 4; }

void initTables() {
    for (int sq = 0; sq < 64; ++sq) {
        int f = fileOf(sq), r = rankOf(sq);
        int cf = centerDistance(f), cr = centerDistance(r);
        static const int fileWeight[8] = {0, 3, 6, 12, 12, 6, 3, 0};
        int pawnMg = (r == 3 || r == 4) ? 2 * fileWeight[f] : r >= 5 ? fileWeight[f] + 10 : 0;
        if (r == 1 && (f == 3 || f == 4)) pawnMg -= 8;
        PST[PAWN][sq] = S(pawnMg + (r - 1) * 2, r >= 1 ? (r - 1) * 5 : 0);
        PST[KNIGHT][sq] = S(18 - (cf + cr) * 8, 12 - (cf + cr) * 6);
        PST[BISHOP][sq] = S(8 - (cf + cr) * 4 - (r == 0 ? 6 : 0), 6 - (cf + cr) * 3);
        PST[ROOK][sq] = S((f == 3 || f == 4 ? 4 : 0) - (cf == 3 ? 2 : 0), 0);
        PST[QUEEN][sq] = S(4 - (cf + cr) * 2 - (r == 0 ? 0 : r == 1 ? 2 : 6 * (r >= 5)),
                           10 - (cf + cr) * 5);
        static const int kingBack[8] = {20, 32, 12, -5, -5, 12, 32, 20};
        static const int kingSecond[8] = {5, 10, -5, -20, -20, -5, 10, 5};
        int kingMg = r == 0 ? kingBack[f] : r == 1 ? kingSecond[f] : -25 - 15 * (r - 2);
        PST[KING][sq] = S(kingMg, 30 - (cf + cr) * 10);
    }
    const int mobMid[6] = {0, 4, 7, 7, 14, 0};
    const int mobScaleMg[6] = {0, 9, 10, 6, 5, 0}, mobScaleEg[6] = {0, 9, 10, 11, 9, 0};
    for (int t = KNIGHT; t <= QUEEN; ++t)
        for (int m = 0; m < 28; ++m) {
            double d = std::sqrt(m + 1.0) - std::sqrt(mobMid[t] + 1.0);
            MOBILITY[t][m] = S(int(std::lround(d * mobScaleMg[t] * 2.5)),
                               int(std::lround(d * mobScaleEg[t] * 2.5)));
        }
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

struct TablesInit {
    TablesInit() {
        initBitboards();
        initTables();
    }
} tablesInit;

struct EvalInfo {
    Bitboard attacked[2] = {};
    Bitboard attackedBy[2][6] = {};
    Bitboard attackedTwice[2] = {};
    int kingUnits[2] = {};
    int kingAttackers[2] = {};
};

inline int relSq(Color c, int sq) { return c == WHITE ? sq : sq ^ 56; }

void addAttacks(EvalInfo& ei, Color c, PieceType t, Bitboard att) {
    ei.attackedTwice[c] |= ei.attacked[c] & att;
    ei.attacked[c] |= att;
    ei.attackedBy[c][t] |= att;
}

template <Color us>
Score pawns(const Position& pos) {
    constexpr Color them = ~us;
    Score s;
    const Bitboard own = pos.pieces(us, PAWN), enemy = pos.pieces(them, PAWN);
    for (Bitboard b = own; b;) {
        int sq = popLsb(b), f = fileOf(sq);
        if (ForwardFile[us][sq] & own) s += DOUBLED;
        bool supported = PawnAttacks[them][sq] & own;
        bool phalanx = KingAttacks[sq] & rankBB(rankOf(sq)) & own;
        bool behindOrLevel = (PassedMask[them][sq] & AdjacentFiles[f] & own) || phalanx;
        if (!(AdjacentFiles[f] & own)) s += ISOLATED;
        else if (!behindOrLevel && (PawnAttacks[us][sq + (us == WHITE ? 8 : -8)] & enemy))
            s += BACKWARD;
        if (supported) s += SUPPORTED;
        if (phalanx) s += PHALANX;
    }
    return s;
}

template <Color us>
Score passers(const Position& pos, const EvalInfo& ei) {
    constexpr Color them = ~us;
    Score s;
    const Bitboard own = pos.pieces(us, PAWN), enemy = pos.pieces(them, PAWN);
    const int ownKing = pos.kingSquare(us), theirKing = pos.kingSquare(them);
    for (Bitboard b = own; b;) {
        int sq = popLsb(b);
        if ((PassedMask[us][sq] & enemy) || (ForwardFile[us][sq] & own)) continue;
        int r = relativeRank(us, sq);
        Score bonus = PASSED[r];
        int stop = sq + (us == WHITE ? 8 : -8);
        if (r >= 3) {
            auto dist = [](int a, int b) {
                return std::max(std::abs(fileOf(a) - fileOf(b)), std::abs(rankOf(a) - rankOf(b)));
            };
            int w = (r - 2) * (r - 2);
            bonus.eg += (dist(stop, theirKing) * 5 - dist(stop, ownKing) * 2) * w / 3;
            if (pos.pieceOn(stop) == NO_PIECE) {
                Bitboard path = ForwardFile[us][sq];
                bool free = !(path & pos.pieces()) && !(path & ei.attacked[them]);
                if (free) bonus += S(w * 2, w * 6);
                else if (!(bb(stop) & ei.attacked[them])) bonus += S(w, w * 3);
            } else {
                bonus = S(bonus.mg / 2, bonus.eg / 2);
            }
        }
        s += bonus;
    }
    return s;
}

template <Color us>
Score pieces(const Position& pos, EvalInfo& ei) {
    constexpr Color them = ~us;
    Score s;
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
            s += MOBILITY[t][popcount(att & area)];
            if (att & enemyZone) {
                ei.kingAttackers[them]++;
                ei.kingUnits[them] += KING_ATTACK_WEIGHT[t] + popcount(att & enemyZone);
            }
            int r = relativeRank(us, sq);
            if ((t == KNIGHT || t == BISHOP) && r >= 3 && r <= 5 &&
                (PawnAttacks[them][sq] & ownPawns) &&
                !(PassedMask[us][sq] & AdjacentFiles[fileOf(sq)] & enemyPawns))
                s += t == KNIGHT ? OUTPOST : S(OUTPOST.mg / 2, OUTPOST.eg / 2);
            if (t == ROOK) {
                Bitboard file = fileBB(fileOf(sq));
                if (!(file & ownPawns)) s += (file & enemyPawns) ? ROOK_SEMI_OPEN : ROOK_OPEN;
                if (r == 6 && relativeRank(us, pos.kingSquare(them)) == 7) s += ROOK_SEVENTH;
            }
        }
    }
    if (moreThanOne(pos.pieces(us, BISHOP))) s += BISHOP_PAIR;
    return s;
}

template <Color us>
Score kingSafety(const Position& pos, const EvalInfo& ei) {
    constexpr Color them = ~us;
    Score s;
    const int ksq = pos.kingSquare(us);
    const Bitboard ownPawns = pos.pieces(us, PAWN), enemyPawns = pos.pieces(them, PAWN);
    // Pawn shield and open files in front of the king.
    int shield = 0;
    int kf = std::clamp(fileOf(ksq), 1, 6);
    for (int f = kf - 1; f <= kf + 1; ++f) {
        Bitboard mine = ownPawns & fileBB(f) & PassedMask[us][ksq ^ (ksq & 7) ^ f];
        Bitboard mineAll = ownPawns & fileBB(f);
        if (!mine) shield -= 22;
        else {
            int r = relativeRank(us, us == WHITE ? lsb(mine) : msb(mine));
            shield -= r == 1 ? 0 : r == 2 ? 8 : 16;
        }
        if (!mineAll) shield -= (enemyPawns & fileBB(f)) ? 8 : 16;
    }
    if (pos.pieces(them, QUEEN)) s.mg += shield;
    else s.mg += shield / 2;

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
        units += popcount(weak);
        units -= shield / 10;
        if (!pos.pieces(them, QUEEN)) units /= 2;
        units = std::max(units, 0);
        s.mg -= std::min(units * units * 3 / 4, 900);
        s.eg -= units * 2;
    }
    return s;
}

template <Color us>
Score threats(const Position& pos, const EvalInfo& ei) {
    constexpr Color them = ~us;
    Score s;
    const Bitboard nonPawn = pos.pieces(them) & ~pos.pieces(PAWN) & ~pos.pieces(KING);
    s += THREAT_BY_PAWN * popcount(pawnAttacksBB<us>(pos.pieces(us, PAWN)) & nonPawn);
    Bitboard minorAtt = ei.attackedBy[us][KNIGHT] | ei.attackedBy[us][BISHOP];
    s += THREAT_BY_MINOR * popcount(minorAtt & (pos.pieces(them, ROOK) | pos.pieces(them, QUEEN)));
    s += THREAT_BY_ROOK * popcount(ei.attackedBy[us][ROOK] & pos.pieces(them, QUEEN));
    Bitboard hanging = pos.pieces(them) & ~pos.pieces(KING) & ei.attacked[us] & ~ei.attacked[them];
    s += HANGING * popcount(hanging);
    return s;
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

}  // namespace

int evaluate(const Position& pos) {
    if (pos.insufficientMaterial()) return 0;
    Score score;
    int phase = 0;
    for (int sq = 0; sq < 64; ++sq) {
        Piece p = pos.pieceOn(sq);
        if (p == NO_PIECE) continue;
        PieceType t = typeOf(p);
        Score v = MATERIAL[t];
        v += PST[t][relSq(colorOf(p), sq)];
        if (colorOf(p) == WHITE) score += v;
        else score -= v;
        phase += PHASE_WEIGHT[t];
    }
    EvalInfo ei;
    for (Color c : {WHITE, BLACK}) {
        Bitboard pawnAtt = c == WHITE ? pawnAttacksBB<WHITE>(pos.pieces(c, PAWN))
                                      : pawnAttacksBB<BLACK>(pos.pieces(c, PAWN));
        addAttacks(ei, c, PAWN, pawnAtt);
        addAttacks(ei, c, KING, KingAttacks[pos.kingSquare(c)]);
    }
    score += pawns<WHITE>(pos);
    score -= pawns<BLACK>(pos);
    score += pieces<WHITE>(pos, ei);
    score -= pieces<BLACK>(pos, ei);
    score += kingSafety<WHITE>(pos, ei);
    score -= kingSafety<BLACK>(pos, ei);
    score += passers<WHITE>(pos, ei);
    score -= passers<BLACK>(pos, ei);
    score += threats<WHITE>(pos, ei);
    score -= threats<BLACK>(pos, ei);
    if (pos.sideToMove() == WHITE) score += TEMPO;
    else score -= TEMPO;

    phase = std::min(phase, 24);
    int eg = score.eg * scale(pos, score.eg) / 64;
    int v = (score.mg * phase + eg * (24 - phase)) / 24;
    return pos.sideToMove() == WHITE ? v : -v;
}

}  // namespace eng
