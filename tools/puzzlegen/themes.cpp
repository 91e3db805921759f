#include "tools/puzzlegen/themes.h"

#include <sstream>

#include "chess/movegen.h"
#include "tools/puzzlegen/endgame_table.h"

namespace puzzlegen {

using namespace chess;

namespace {

// A first move that loses this much in the exchange on its square gives material up (a pawn,
// the exchange, a piece for a pawn, ...).
constexpr int kSacrificeLoss = 100;
// A capture that nets at least this much takes a piece left hanging.
constexpr int kHangingGain = 300;
// An ending: at most this many knights, bishops, rooks and queens on the board.
constexpr int kEndgamePieces = 5;
// The solver's moves looked at for a promotion.
constexpr int kPromotionPlies = 7;
// The plies in which a tactic's later moves may still make a fork, pin or skewer (the
// solver's second and third moves).
constexpr size_t kThemePlies = 4;
// A plain recapture: the solver stands behind and its first move takes back to within kLevel
// of level.
constexpr int kLevel = 150;

bool isSlider(PieceType t) { return t == BISHOP || t == ROOK || t == QUEEN; }

// A target worth attacking with a piece of the given value: the king, something worth more,
// or something no one defends.
Bitboard targetsOf(const Position& pos, Color them, Bitboard attacked, int attackerValue) {
    Bitboard out = 0;
    for (Bitboard b = attacked & pos.pieces(them); b;) {
        int sq = popLsb(b);
        PieceType t = typeOf(pos.pieceOn(sq));
        bool defended = pos.attackersTo(sq, pos.pieces()) & pos.pieces(them);
        if (t == KING || PIECE_VALUE[t] > attackerValue || !defended) out |= bb(sq);
    }
    return out;
}

// Pieces of colour them that stand alone between a slider of the other side and their king
// or a piece worth more than they are.
Bitboard pinnedPieces(const Position& pos, Color them) {
    Bitboard out = 0, occ = pos.pieces();
    Color us = ~them;
    Bitboard straight = pos.pieces(us, ROOK) | pos.pieces(us, QUEEN);
    Bitboard diagonal = pos.pieces(us, BISHOP) | pos.pieces(us, QUEEN);
    for (Bitboard v = pos.pieces(them) & ~pos.pieces(PAWN); v;) {
        int vsq = popLsb(v);
        int victimValue = PIECE_VALUE[typeOf(pos.pieceOn(vsq))];
        Bitboard sliders = (rookAttacks(vsq, 0) & straight) | (bishopAttacks(vsq, 0) & diagonal);
        while (sliders) {
            int s = popLsb(sliders);
            Bitboard between = BetweenBB[s][vsq] & occ;
            if (popcount(between) != 1 || !(between & pos.pieces(them))) continue;
            if (PIECE_VALUE[typeOf(pos.pieceOn(lsb(between)))] < victimValue) out |= between;
        }
    }
    return out;
}

// Whether the other side may take what the move put on its square: the exchange counted
// against the move is no sacrifice when, say, a discovered check forbids the capture.
bool canBeTaken(const Position& before, Move m) {
    Position pos = before;
    pos.makeMove(m);
    MoveList replies;
    generateLegal<GEN_ALL>(pos, replies);
    for (Move r : replies)
        if (toSq(r) == toSq(m)) return true;
    return false;
}

}  // namespace

// The mated king on its first rank, checked along that rank, shut in by its own side: the
// squares in front of it are its own pieces, at most one of them covered by the mater instead.
bool isBackRankMate(const Position& mated) {
    Color them = mated.sideToMove();
    int k = mated.kingSquare(them);
    if (relativeRank(them, k) != 0) return false;
    for (Bitboard c = mated.checkers(); c;) {
        int sq = popLsb(c);
        PieceType t = typeOf(mated.pieceOn(sq));
        if ((t != ROOK && t != QUEEN) || rankOf(sq) != rankOf(k)) return false;
    }
    const KingFront f = backRankFront(mated, them);
    return f.blocked && f.shutIn() && popcount(f.covered) <= 1;
}

KingFront backRankFront(const Position& pos, Color king) {
    KingFront f;
    const int k = pos.kingSquare(king);
    if (relativeRank(king, k) != 0) return f;
    f.front = KingAttacks[k] & ~rankBB(rankOf(k));
    f.blocked = f.front & pos.pieces(king);
    for (Bitboard b = f.front & ~f.blocked; b;) {
        int sq = popLsb(b);
        if (pos.attacked(sq, ~king, pos.pieces())) f.covered |= bb(sq);
    }
    return f;
}

bool givesMaterialUp(const Position& pos, Move m) {
    return !pos.seeGe(m, 1 - kSacrificeLoss) && canBeTaken(pos, m);
}

// After the solver's move to `to`: two or more targets hit at once by the piece that moved.
Bitboard forkTargets(const Position& pos, int to) {
    Piece p = pos.pieceOn(to);
    Color us = colorOf(p);
    Bitboard attacked =
        typeOf(p) == PAWN ? PawnAttacks[us][to] : attacksBB(typeOf(p), to, pos.pieces());
    Bitboard targets = targetsOf(pos, ~us, attacked & ~pos.pieces(PAWN), PIECE_VALUE[typeOf(p)]);
    return moreThanOne(targets) ? targets : 0;
}

// After the solver's slider moved to `to`: squares of pieces (never a pawn) behind a more
// valuable piece it attacks (or behind the king it checks).
Bitboard skewered(const Position& pos, int to) {
    Piece p = pos.pieceOn(to);
    if (!isSlider(typeOf(p))) return 0;
    Color them = ~colorOf(p);
    Bitboard occ = pos.pieces(), out = 0;
    Bitboard direct = attacksBB(typeOf(p), to, occ);
    for (Bitboard front = direct & pos.pieces(them); front;) {
        int v = popLsb(front);
        Bitboard behind =
            attacksBB(typeOf(p), to, occ ^ bb(v)) & ~direct & LineBB[to][v] & pos.pieces(them);
        if (!behind) continue;
        PieceType vt = typeOf(pos.pieceOn(v)), bt = typeOf(pos.pieceOn(lsb(behind)));
        // What a skewer wins is a piece: a pawn behind is no prize.
        if (bt != PAWN && (vt == KING || PIECE_VALUE[vt] > PIECE_VALUE[bt])) out |= behind;
    }
    return out;
}

// The solver's sliders other than the piece that moved from `from` attack a target through
// the square it left.
bool unmasks(const Position& after, Color us, int from, int to) {
    Bitboard occ = after.pieces();
    for (Bitboard s =
             (after.pieces(us, BISHOP) | after.pieces(us, ROOK) | after.pieces(us, QUEEN)) &
             ~bb(to);
         s;) {
        int sq = popLsb(s);
        PieceType t = typeOf(after.pieceOn(sq));
        Bitboard hit = attacksBB(t, sq, occ) & after.pieces(~us) & ~after.pieces(PAWN);
        Bitboard targets = targetsOf(after, ~us, hit, PIECE_VALUE[t]);
        for (Bitboard b = targets; b;) {
            int target = popLsb(b);
            if (BetweenBB[sq][target] & bb(from)) return true;
        }
    }
    return false;
}

int material(const Position& pos, Color c) {
    int sum = 0;
    for (PieceType t : {PAWN, KNIGHT, BISHOP, ROOK, QUEEN})
        sum += popcount(pos.pieces(c, t)) * PIECE_VALUE[t];
    return sum;
}

int balance(const Position& pos, Color us) { return material(pos, us) - material(pos, ~us); }

// A defence's move carries a target along: the targets are pieces, not squares.
void follow(Bitboard& targets, Move m) {
    if (!(targets & bb(fromSq(m)))) return;
    targets ^= bb(fromSq(m));
    targets |= bb(toSq(m));
}

Themes findThemes(const Position& start, const std::vector<Move>& line) {
    Themes t;
    if (line.empty()) return t;
    const Color us = start.sideToMove();
    Position pos = start;
    const Move first = line[0];
    t.hangingPiece = pos.isCapture(first) && pos.seeGe(first, kHangingGain);
    t.endgame = popcount(pos.pieces() & ~pos.pieces(PAWN) & ~pos.pieces(KING)) <= kEndgamePieces;
    t.basicEndgame = isBasicEndgame(pos);
    // An escape from check is forced, however quiet it looks.
    t.quietMove = !pos.isTactical(first) && !pos.inCheck();
    Bitboard exploitedPins = pinnedPieces(pos, ~us);  // pinned pieces the line may win
    Bitboard attackTargets = 0;                       // pieces a fork of the solver's move hit
    PieceType lastMover = NO_TYPE;
    // A line that opens by taking a piece is about that piece: the forks, pins, skewers,
    // discoveries and sacrifices its later moves set up are not the puzzle's own.
    const bool laterThemesCount = !t.hangingPiece;
    bool laterSacrifice = false;  // a sacrifice after the first move, where later themes count
    bool mateSacrifice = false;   // one anywhere among the solver's moves
    for (size_t ply = 0; ply < line.size(); ++ply) {
        Move m = line[ply];
        bool ours = pos.sideToMove() == us;
        PieceType mover = typeOf(pos.movedPiece(m));
        // Sacrifices and discoveries count anywhere along the line, the other themes within
        // the window of the first moves.
        const bool counts = ply == 0 || laterThemesCount;
        const bool inWindow = ply == 0 || (ply <= kThemePlies && laterThemesCount);
        if (ours) {
            int to = toSq(m);
            // What wins a fork or a pin is a piece taken, never a pawn.
            const bool takesPiece =
                pos.isCapture(m) && kindOf(m) != EN_PASSANT && typeOf(pos.pieceOn(to)) != PAWN;
            if (attackTargets & bb(to) && takesPiece) t.fork = true;
            if (exploitedPins & bb(to) && takesPiece && inWindow) t.pin = true;
            if (kindOf(m) == PROMOTION && int(ply) < kPromotionPlies) t.promotion = true;
            if (givesMaterialUp(pos, m)) {
                if (ply == 0) t.sacrifice = t.keySacrifice = true;
                laterSacrifice |= counts;
                mateSacrifice = true;
            }
        } else {
            follow(attackTargets, m);
            follow(exploitedPins, m);
        }
        pos.makeMove(m);
        if (ply == 0) t.quietMove &= !pos.inCheck();
        if (ours && counts) t.discoveredAttack |= unmasks(pos, us, fromSq(m), toSq(m));
        if (ours && inWindow) {
            int to = toSq(m);
            // A fork hits two pieces at once (the king among them): two loose pawns, or a
            // check that also hits a pawn, are no fork to a player.
            attackTargets = forkTargets(pos, to);
            Bitboard skewers = skewered(pos, to);
            exploitedPins |= pinnedPieces(pos, ~us);
            // The skewer wins what stood behind once the front piece has moved away.
            if (skewers && ply + 2 < line.size()) {
                Position next = pos;
                next.makeMove(line[ply + 1]);
                Move take = line[ply + 2];
                if (next.isCapture(take) && (skewers & bb(toSq(take)))) t.skewer = true;
            }
        }
        lastMover = mover;
    }
    MoveList replies;
    generateLegal<GEN_ALL>(pos, replies);
    t.mate = replies.size == 0 && pos.inCheck() && pos.sideToMove() != us;
    // A mate's sacrifice may come at any of the solver's moves, a tactic's too unless it opens
    // by taking a piece.
    t.sacrifice |= t.mate ? mateSacrifice : laterSacrifice;
    if (t.mate) {
        t.mateMoves = int(line.size() + 1) / 2;
        t.knightMate = pos.checkers() & pos.pieces(KNIGHT);
        t.pawnMate = lastMover == PAWN;
        t.backRankMate = isBackRankMate(pos);
    }
    t.leadBefore = balance(start, us);
    t.materialGain = balance(pos, us) - t.leadBefore;
    return t;
}

bool isPlainRecapture(const Position& start, Move first) {
    const Color us = start.sideToMove();
    if (!start.isCapture(first) || balance(start, us) > -kBehind) return false;
    Position pos = start;
    pos.makeMove(first);
    return std::abs(balance(pos, us)) <= kLevel;
}

int matingMoveCount(const Position& start) {
    Position pos = start;
    MoveList list, replies;
    generateLegal<GEN_ALL>(pos, list);
    int n = 0;
    for (Move m : list) {
        pos.makeMove(m);
        replies.size = 0;
        generateLegal<GEN_ALL>(pos, replies);
        n += replies.size == 0 && pos.inCheck();
        pos.unmakeMove(m);
    }
    return n;
}

std::vector<std::string> themeNames(const Themes& t) {
    std::vector<std::string> out;
    auto add = [&](bool on, const char* name) {
        if (on) out.push_back(name);
    };
    add(t.mate, "mate");
    add(t.backRankMate, "backRankMate");
    add(t.knightMate, "knightMate");
    add(t.pawnMate, "pawnMate");
    add(t.basicEndgame, "basicEndgame");
    add(t.sacrifice, "sacrifice");
    add(t.fork, "fork");
    add(t.pin, "pin");
    add(t.skewer, "skewer");
    add(t.hangingPiece, "hangingPiece");
    add(t.discoveredAttack, "discoveredAttack");
    add(t.promotion, "promotion");
    add(t.quietMove, "quietMove");
    add(t.endgame, "endgame");
    return out;
}

bool parseLine(const Position& start, const std::string& text, std::vector<Move>& line) {
    Position pos = start;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        Move m = pos.parseMove(word);
        if (m == MOVE_NONE) return false;
        line.push_back(m);
        pos.makeMove(m);
    }
    return true;
}

}  // namespace puzzlegen
