/*
 * Decides whether a forced mate can be made to end in a given pattern against every defence that
 * lasts the full length. Two mutually recursive functions walk the game tree: attack needs one
 * move that works, defend needs every reply to be answered. The MateProver tells them which moves
 * keep the mate on schedule, and matedBy judges the final position. Both change the position in
 * place and undo each move before returning.
 */
#include "tools/puzzlegen/mate_patterns.h"

#include "chess/movegen.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The side to move is mated, by the pattern (the last move was `last`).
bool matedBy(const Position& pos, Move last, MatePattern pattern) {
    MoveList replies;
    generateLegal<GEN_ALL>(pos, replies);
    // No legal reply without a check is stalemate, not mate.
    if (replies.size || !pos.inCheck()) return false;
    switch (pattern) {
        case MatePattern::Knight:
            // A double check counts as long as one of the checkers is a knight.
            return pos.checkers() & pos.pieces(KNIGHT);
        case MatePattern::Pawn:
            // After a promotion the piece on the target square is no longer a pawn, so the kind of
            // move is tested as well.
            return kindOf(last) == PROMOTION || typeOf(pos.pieceOn(toSq(last))) == PAWN;
        case MatePattern::BackRank:
            return isBackRankMate(pos);
    }
    return false;
}

Verdict defend(Position& pos, int n, MatePattern pattern, MateProver& prover);

// The solver to move mates in exactly n: one of its fastest mates keeps to the pattern on
// every longest defence.
Verdict attack(Position& pos, int n, MatePattern pattern, MateProver& prover) {
    MoveList moves;
    generateLegal<GEN_ALL>(pos, moves);
    bool unknown = false;
    for (Move m : moves) {
        Verdict v;
        // The last move is judged on the board directly and spends none of the prover's budget.
        if (n == 1) {
            pos.makeMove(m);
            v = matedBy(pos, m, pattern) ? Verdict::Yes : Verdict::No;
            pos.unmakeMove(m);
        } else {
            v = prover.moveMatesWithin(pos, m, n);
            if (v == Verdict::Yes) {
                pos.makeMove(m);
                v = defend(pos, n - 1, pattern, prover);
                pos.unmakeMove(m);
            }
        }
        if (v == Verdict::Yes) return v;
        // An undecided move is remembered, so No is returned only when every move was refuted.
        unknown |= v == Verdict::Unknown;
    }
    return unknown ? Verdict::Unknown : Verdict::No;
}

// The defence to move, mated within n more moves: every reply that holds the n moves.
Verdict defend(Position& pos, int n, MatePattern pattern, MateProver& prover) {
    MoveList replies;
    generateLegal<GEN_ALL>(pos, replies);
    bool unknown = false;
    for (Move r : replies) {
        pos.makeMove(r);
        // With n = 2, a reply that allows mate in 1 is not a longest defence and passes whatever
        // the pattern; one that holds out for 2 must go through attack. With n = 1 nothing can be
        // sooner.
        Verdict sooner = n > 1 ? prover.matesWithin(pos, n - 1) : Verdict::No;
        Verdict v = sooner == Verdict::Yes  ? Verdict::Yes
                    : sooner == Verdict::No ? attack(pos, n, pattern, prover)
                                            : Verdict::Unknown;
        pos.unmakeMove(r);
        // One failing defence settles the answer, even after undecided ones.
        if (v == Verdict::No) return v;
        unknown |= v == Verdict::Unknown;
    }
    return unknown ? Verdict::Unknown : Verdict::Yes;
}

}  // namespace

bool patternOfSet(int set, MatePattern& pattern) {
    switch (set) {
        case 12:
            pattern = MatePattern::BackRank;
            return true;
        case 14:
            pattern = MatePattern::Knight;
            return true;
        case 16:
            pattern = MatePattern::Pawn;
            return true;
        default:
            return false;
    }
}

Verdict patternOnEveryLine(const Position& start, Move key, int n, MatePattern pattern,
                           MateProver& prover) {
    // Works on a copy, so the key never has to be taken back.
    Position pos = start;
    pos.makeMove(key);
    if (n == 1) return matedBy(pos, key, pattern) ? Verdict::Yes : Verdict::No;
    return defend(pos, n - 1, pattern, prover);
}

}  // namespace puzzlegen
