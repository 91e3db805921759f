#include "tools/puzzlegen/mate_prover.h"

#include <algorithm>

#include "chess/movegen.h"

namespace puzzlegen {

using namespace chess;

namespace {

constexpr int kTableBits = 20;  // 16 MiB of proven positions
constexpr int kMaxPlies = 128;

// Attacks are tried in this order: checks (the fewer replies the sooner), then captures,
// then the rest, fewer replies first.
constexpr int kCheckBonus = 1 << 20;
constexpr int kCaptureBonus = 1 << 10;

struct Ordered {
    Move move;
    int score;
};

bool hasNoMove(const Position& pos, MoveList& scratch) {
    generateLegal<GEN_ALL>(pos, scratch);
    return scratch.size == 0;
}

// The fewest moves, up to n, within which the side to move mates; 0 when it does not or the
// prover gives up.
int fewestMoves(MateProver& prover, Position& pos, int n) {
    for (int k = 1; k <= n; ++k) {
        Verdict v = prover.matesWithin(pos, k);
        if (v != Verdict::No) return v == Verdict::Yes ? k : 0;
    }
    return 0;
}

}  // namespace

MateProver::MateProver(int64_t nodeBudget)
    : budget(nodeBudget), table(size_t(1) << kTableBits), killers(kMaxPlies, MOVE_NONE) {}

MateProver::Entry& MateProver::slot(Key key) {
    return table[key & ((size_t(1) << kTableBits) - 1)];
}

Verdict MateProver::matesWithin(Position& pos, int n) {
    return n < 1 ? Verdict::No : attack(pos, n, 0);
}

Verdict MateProver::moveMatesWithin(Position& pos, Move m, int n) {
    pos.makeMove(m);
    Verdict v = defend(pos, n - 1, 1);
    pos.unmakeMove(m);
    return v;
}

// The attacker to move with n >= 1 moves left.
Verdict MateProver::attack(Position& pos, int n, int ply) {
    Entry& e = slot(pos.key());
    if (e.key == pos.key()) {
        if (e.mateWithin && e.mateWithin <= n) return Verdict::Yes;
        if (e.noMateUpTo >= n) return Verdict::No;
    }
    if (++nodes_ > budget || ply + 2 * n >= kMaxPlies) return Verdict::Unknown;
    MoveList moves, replies;
    generateLegal<GEN_ALL>(pos, moves);
    Ordered ordered[MAX_MOVES];
    int count = 0;
    for (Move m : moves) {
        const bool capture = pos.isCapture(m);
        pos.makeMove(m);
        const bool check = pos.inCheck();
        // On the last move only a check can mate.
        if (n > 1 || check) {
            generateLegal<GEN_ALL>(pos, replies);
            if (replies.size == 0 && check) {
                pos.unmakeMove(m);
                e = {pos.key(), 1, 0};
                return Verdict::Yes;
            }
            // A stalemate is no mate; on the last move only the mate itself counts.
            if (replies.size > 0 && n > 1)
                ordered[count++] = {m,
                                    check * kCheckBonus + capture * kCaptureBonus - replies.size};
        }
        pos.unmakeMove(m);
    }
    std::stable_sort(ordered, ordered + count,
                     [](const Ordered& a, const Ordered& b) { return a.score > b.score; });
    bool unknown = false;
    for (int i = 0; i < count; ++i) {
        pos.makeMove(ordered[i].move);
        Verdict v = defend(pos, n - 1, ply + 1);
        pos.unmakeMove(ordered[i].move);
        if (v == Verdict::Yes) {
            Entry& s = slot(pos.key());
            if (s.key != pos.key()) s = {pos.key(), 0, 0};
            if (!s.mateWithin || s.mateWithin > n) s.mateWithin = int8_t(n);
            return Verdict::Yes;
        }
        unknown |= v == Verdict::Unknown;
    }
    if (unknown) return Verdict::Unknown;
    Entry& s = slot(pos.key());
    if (s.key != pos.key()) s = {pos.key(), 0, 0};
    s.noMateUpTo = int8_t(std::max<int>(s.noMateUpTo, n));
    return Verdict::No;
}

// The defender to move, the attacker then having n moves left: Yes when every defence loses.
Verdict MateProver::defend(Position& pos, int n, int ply) {
    if (++nodes_ > budget) return Verdict::Unknown;
    MoveList replies;
    if (hasNoMove(pos, replies)) return pos.inCheck() ? Verdict::Yes : Verdict::No;
    if (n == 0) return Verdict::No;
    // The defence that refuted a sibling first, then captures and king moves: the likeliest
    // escapes.
    Move killer = killers[ply];
    Ordered ordered[MAX_MOVES];
    const int ksq = pos.kingSquare(pos.sideToMove());
    for (int i = 0; i < replies.size; ++i) {
        Move r = replies.moves[i];
        int score = (r == killer) * 4 + pos.isCapture(r) * 2 + (fromSq(r) == ksq);
        ordered[i] = {r, score};
    }
    std::stable_sort(ordered, ordered + replies.size,
                     [](const Ordered& a, const Ordered& b) { return a.score > b.score; });
    bool unknown = false;
    for (int i = 0; i < replies.size; ++i) {
        pos.makeMove(ordered[i].move);
        Verdict v = attack(pos, n, ply + 1);
        pos.unmakeMove(ordered[i].move);
        if (v == Verdict::No) {
            killers[ply] = ordered[i].move;
            return Verdict::No;
        }
        unknown |= v == Verdict::Unknown;
    }
    return unknown ? Verdict::Unknown : Verdict::Yes;
}

MateSearch shortestMate(const Position& start, int maxMoves, int64_t nodeBudget) {
    Position pos = start;
    MateProver prover(nodeBudget);
    MateSearch out;
    MoveList moves;
    generateLegal<GEN_ALL>(pos, moves);
    for (int n = 1; n <= maxMoves; ++n) {
        bool unknown = false;
        for (Move m : moves) {
            Verdict v = prover.moveMatesWithin(pos, m, n);
            if (v == Verdict::Yes) out.keys.push_back(m);
            unknown |= v == Verdict::Unknown;
            if (out.keys.size() == 2) break;  // enough to tell the key is not unique
        }
        out.nodes = prover.nodes();
        if (!out.keys.empty() && (!unknown || out.keys.size() == 2)) {
            out.found = Verdict::Yes;
            out.moves = n;
            return out;
        }
        // A mate found beside an undecided move may be shorter elsewhere or not unique.
        if (unknown) {
            out.keys.clear();
            return out;
        }
    }
    out.found = Verdict::No;
    return out;
}

std::vector<Move> mateLine(const Position& start, Move key, int n, int64_t nodeBudget) {
    Position pos = start;
    MateProver prover(nodeBudget);
    std::vector<Move> line{key};
    pos.makeMove(key);
    for (int left = n - 1;;) {
        MoveList replies;
        if (hasNoMove(pos, replies)) return pos.inCheck() ? line : std::vector<Move>{};
        Move defence = MOVE_NONE;
        int longest = 0;
        for (Move r : replies) {
            pos.makeMove(r);
            const int k = fewestMoves(prover, pos, left);
            pos.unmakeMove(r);
            if (k == 0) return {};  // an escape, or undecided
            if (k > longest) {
                longest = k;
                defence = r;
            }
        }
        line.push_back(defence);
        pos.makeMove(defence);
        MoveList moves;
        generateLegal<GEN_ALL>(pos, moves);
        Move fastest = MOVE_NONE;
        for (int i = 0; i < moves.size && fastest == MOVE_NONE; ++i) {
            Verdict v = prover.moveMatesWithin(pos, moves.moves[i], longest);
            if (v == Verdict::Unknown) return {};
            if (v == Verdict::Yes) fastest = moves.moves[i];
        }
        if (fastest == MOVE_NONE) return {};
        line.push_back(fastest);
        pos.makeMove(fastest);
        left = longest - 1;
    }
}

}  // namespace puzzlegen
