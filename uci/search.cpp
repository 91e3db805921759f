#include "uci/search.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// The key after m, leaving out the rarer castling-right, en passant and promotion terms:
// good enough to prefetch the hash bucket while the move is being made.
Key keyAfter(const Position& pos, Move m) {
    Piece pc = pos.movedPiece(m);
    Key k = pos.key() ^ zobrist::side ^ zobrist::psq[pc][fromSq(m)] ^ zobrist::psq[pc][toSq(m)];
    Piece captured = pos.pieceOn(toSq(m));
    if (captured != NO_PIECE && kindOf(m) != CASTLING) k ^= zobrist::psq[captured][toSq(m)];
    return k;
}

// Whether m checks the opponent's king, without making it; castling and en passant, rare and
// awkward to see statically, are made and taken back.
bool givesCheck(Position& pos, Move m) {
    if (kindOf(m) == CASTLING || kindOf(m) == EN_PASSANT) {
        pos.makeMove(m);
        bool check = pos.inCheck();
        pos.unmakeMove(m);
        return check;
    }
    const Color us = pos.sideToMove();
    const int from = fromSq(m), to = toSq(m), ksq = pos.kingSquare(~us);
    const Bitboard occ = (pos.pieces() ^ bb(from)) | bb(to);
    const PieceType pt = kindOf(m) == PROMOTION ? promoType(m) : typeOf(pos.movedPiece(m));
    const Bitboard direct = pt == PAWN ? PawnAttacks[us][to] : attacksBB(pt, to, occ);
    if (direct & bb(ksq)) return true;
    const Bitboard sliders = pos.pieces(us) & ~bb(from);
    return (rookAttacks(ksq, occ) & sliders & (pos.pieces(ROOK) | pos.pieces(QUEEN))) ||
           (bishopAttacks(ksq, occ) & sliders & (pos.pieces(BISHOP) | pos.pieces(QUEEN)));
}

std::string scoreText(int s) {
    if (s >= VALUE_MATE_IN_MAX) return "mate " + std::to_string((VALUE_MATE - s + 1) / 2);
    if (s <= -VALUE_MATE_IN_MAX) return "mate " + std::to_string(-(VALUE_MATE + s) / 2);
    return "cp " + std::to_string(s);
}

}  // namespace

void Searcher::setParams(const SearchParams& p) {
    if (p == params) return;
    params = p;
    computeReductions();
}

void Searcher::computeReductions() {
    const double base = params.lmrBase / 100.0, divisor = params.lmrDivisor / 100.0;
    for (int d = 0; d < 64; ++d)
        for (int m = 0; m < 64; ++m)
            reductions[d][m] = d && m ? int(base + std::log(d) * std::log(m) / divisor) : 0;
}

int Searcher::reduction(int depth, int moveCount) const {
    return reductions[std::min(depth, 63)][std::min(moveCount, 63)];
}

void Searcher::clearHistory() {
    contHist.assign(size_t(12 * 64) * 12 * 64, 0);
    std::memset(history, 0, sizeof(history));
    std::memset(counterMoves, 0, sizeof(counterMoves));
    std::memset(captureHist, 0, sizeof(captureHist));
}

int16_t& Searcher::captureEntry(const Position& pos, Move m) {
    Piece victim = pos.pieceOn(toSq(m));
    PieceType type = victim != NO_PIECE ? typeOf(victim) : kindOf(m) == EN_PASSANT ? PAWN : NO_TYPE;
    return captureHist[pos.movedPiece(m)][toSq(m)][type];
}

namespace {
// A cutoff at depth d moves a history entry by 16 d^2 + 32 d, at most 1600; entries saturate
// towards HISTORY_MAX, so recent cutoffs outweigh old ones.
constexpr int HISTORY_BONUS_QUADRATIC = 16, HISTORY_BONUS_LINEAR = 32, HISTORY_BONUS_MAX = 1600;
constexpr int HISTORY_MAX = 16384;

int historyBonus(int depth) {
    return std::min(HISTORY_BONUS_QUADRATIC * depth * depth + HISTORY_BONUS_LINEAR * depth,
                    HISTORY_BONUS_MAX);
}

template <typename T>
void applyHistory(T& h, int bonus) {
    h = T(h + bonus - h * std::abs(bonus) / HISTORY_MAX);
}
}  // namespace

int16_t* Searcher::contRow(int ply, int back) {
    if (ply < back) return nullptr;
    Move m = moveStack[ply - back];
    Piece pc = pieceStack[ply - back];
    if (m == MOVE_NONE || m == MOVE_NULL || pc == NO_PIECE) return nullptr;
    return &contHist[(size_t(pc) * 64 + toSq(m)) * 12 * 64];
}

int Searcher::quietScore(const Position& pos, Move m, int ply) {
    int s = history[pos.sideToMove()][fromSq(m)][toSq(m)];
    size_t idx = size_t(pos.movedPiece(m)) * 64 + toSq(m);
    if (int16_t* c1 = contRow(ply, 1)) s += c1[idx];
    if (int16_t* c2 = contRow(ply, 2)) s += c2[idx];
    return s;
}

bool Searcher::allowedAtRoot(Move m) const {
    return limits.searchMoves.empty() ||
           std::find(limits.searchMoves.begin(), limits.searchMoves.end(), m) !=
               limits.searchMoves.end();
}

int64_t Searcher::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - startTime).count();
}

namespace {
// Kept back from a fixed move time and from the clock, for the answer to arrive in time.
constexpr int64_t MOVETIME_RESERVE_MS = 5, CLOCK_RESERVE_MS = 30;
// Without "movestogo" the clock is shared as if this many moves were left.
constexpr int MOVES_TO_GO = 25, MAX_MOVES_TO_GO = 40;
// A search never takes more than a quarter of the clock, nor four times its share.
constexpr int CLOCK_SHARE_LIMIT = 4, OVERRUN_LIMIT = 4;
}  // namespace

void Searcher::setupTime(const Position& root, const Limits& lim) {
    softTime = hardTime = 0;
    if (lim.movetime) {
        softTime = hardTime = std::max<int64_t>(1, lim.movetime - MOVETIME_RESERVE_MS);
    } else if (lim.useClock()) {
        Color us = root.sideToMove();
        int64_t left = std::max<int64_t>(lim.time[us] - CLOCK_RESERVE_MS, 1);
        int mtg = lim.movestogo ? std::min(lim.movestogo, MAX_MOVES_TO_GO) : MOVES_TO_GO;
        // Four fifths of the increment: the rest keeps the clock from running down.
        softTime = left / mtg + lim.inc[us] * 4 / 5;
        hardTime = std::min<int64_t>(left / CLOCK_SHARE_LIMIT, softTime * OVERRUN_LIMIT);
        softTime = std::min(softTime, hardTime);
        softTime = std::max<int64_t>(softTime, 1);
        hardTime = std::max<int64_t>(hardTime, 1);
    }
}

bool Searcher::checkAbort() {
    if (aborted) return true;
    if ((nodes & 1023) != 0) return false;
    if (signals.stop.load(std::memory_order_relaxed)) return aborted = true;
    bool pondering = signals.pondering.load(std::memory_order_relaxed);
    if (!pondering) {
        if (hardTime && elapsed() >= hardTime) return aborted = true;
        int hitDepth = signals.depthAfterHit.load(std::memory_order_relaxed);
        if (hitDepth && completedDepth >= hitDepth) return aborted = true;
    }
    if (limits.nodes && nodes >= limits.nodes) return aborted = true;
    return false;
}

namespace {
// Move order: the hash move, captures that win or keep material (by victim, then capture
// history), the killers, the counter move, quiet moves by history, and the losing captures last.
constexpr int ORDER_HASH_MOVE = 1 << 30;
constexpr int ORDER_CAPTURE = 2000000;  // added for a capture that keeps material, else taken off
constexpr int ORDER_KILLER_1 = 1000000, ORDER_KILLER_2 = 990000, ORDER_COUNTER_MOVE = 980000;
constexpr int ORDER_VICTIM_WEIGHT = 16, ORDER_CAPTURE_HISTORY_DIVISOR = 16;
constexpr int ORDER_QUEEN_PROMOTION = 8000, ORDER_UNDERPROMOTION = -2000;
}  // namespace

void Searcher::scoreMoves(const Position& pos, const MoveList& list, int* scores, Move ttMove,
                          int ply, Move prevMove) {
    Move counter = prevMove && prevMove != MOVE_NULL
                       ? counterMoves[pos.pieceOn(toSq(prevMove))][toSq(prevMove)]
                       : MOVE_NONE;
    Color us = pos.sideToMove();
    for (int i = 0; i < list.size; ++i) {
        Move m = list.moves[i];
        int& s = scores[i];
        if (m == ttMove)
            s = ORDER_HASH_MOVE;
        else if (pos.isTactical(m)) {
            PieceType victim = kindOf(m) == EN_PASSANT            ? PAWN
                               : pos.pieceOn(toSq(m)) == NO_PIECE ? NO_TYPE
                                                                  : typeOf(pos.pieceOn(toSq(m)));
            int value = PIECE_VALUE[victim] * ORDER_VICTIM_WEIGHT +
                        captureEntry(pos, m) / ORDER_CAPTURE_HISTORY_DIVISOR;
            if (kindOf(m) == PROMOTION)
                value += promoType(m) == QUEEN ? ORDER_QUEEN_PROMOTION : ORDER_UNDERPROMOTION;
            s = (pos.seeGe(m, 0) ? ORDER_CAPTURE : -ORDER_CAPTURE) + value;
        } else if (m == killers[ply][0])
            s = ORDER_KILLER_1;
        else if (m == killers[ply][1])
            s = ORDER_KILLER_2;
        else if (m == counter)
            s = ORDER_COUNTER_MOVE;
        else
            s = ply < MAX_PLY ? quietScore(pos, m, ply) : history[us][fromSq(m)][toSq(m)];
    }
}

static Move pickNext(MoveList& list, int* scores, int i) {
    int best = i;
    for (int j = i + 1; j < list.size; ++j)
        if (scores[j] > scores[best]) best = j;
    std::swap(list.moves[i], list.moves[best]);
    std::swap(scores[i], scores[best]);
    return list.moves[i];
}

void Searcher::updateQuietStats(const Position& pos, Move best, const Move* quiets, int quietCount,
                                int depth, int ply, Move prevMove) {
    Color us = pos.sideToMove();
    int bonus = historyBonus(depth);
    int16_t* c1 = contRow(ply, 1);
    int16_t* c2 = contRow(ply, 2);
    auto update = [&](Move m, int b) {
        applyHistory(history[us][fromSq(m)][toSq(m)], b);
        size_t idx = size_t(pos.movedPiece(m)) * 64 + toSq(m);
        for (int16_t* c : {c1, c2})
            if (c) applyHistory(c[idx], b);
    };
    update(best, bonus);
    for (int i = 0; i < quietCount; ++i)
        if (quiets[i] != best) update(quiets[i], -bonus);
    if (killers[ply][0] != best) {
        killers[ply][1] = killers[ply][0];
        killers[ply][0] = best;
    }
    if (prevMove && prevMove != MOVE_NULL)
        counterMoves[pos.pieceOn(toSq(prevMove))][toSq(prevMove)] = best;
}

void Searcher::updateCaptureStats(const Position& pos, Move best, const Move* captures,
                                  int captureCount, int depth) {
    int bonus = historyBonus(depth);
    if (best && pos.isTactical(best)) applyHistory(captureEntry(pos, best), bonus);
    for (int i = 0; i < captureCount; ++i)
        if (captures[i] != best) applyHistory(captureEntry(pos, captures[i]), -bonus);
}

int Searcher::qsearch(Position& pos, int alpha, int beta, int ply) {
    // 1. Count the node; draws and the ply limit end it.
    ++nodes;
    if (checkAbort()) return 0;
    seldepth = std::max(seldepth, ply);
    if (pos.isDraw(ply)) return 0;
    bool inCheck = pos.inCheck();
    if (ply >= MAX_PLY - 1) return inCheck ? 0 : evaluate(pos, accumulators);

    // 2. A hash entry of any depth with a fitting bound answers.
    const TTEntry* e = tt.probe(pos.key());
    Move ttMove = e ? e->move : MOVE_NONE;
    if (e) {
        int s = scoreFromTT(e->score, ply);
        Bound b = e->bound();
        if (b == BOUND_EXACT || (b == BOUND_LOWER && s >= beta) || (b == BOUND_UPPER && s <= alpha))
            return s;
    }
    // 3. Out of check, the side to move may stand pat on its static eval.
    int best = -VALUE_INF, standPat = -VALUE_INF;
    if (!inCheck) {
        standPat = e && e->eval != VALUE_NONE ? e->eval : evaluate(pos, accumulators);
        if (standPat >= beta) return standPat;
        alpha = std::max(alpha, standPat);
        best = standPat;
    }
    // 4. Captures and promotions, or every evasion in check.
    MoveList list;
    generateLegal<GEN_TACTICAL>(pos, list);
    if (inCheck && list.size == 0) return -VALUE_MATE + ply;
    int scores[MAX_MOVES];
    scoreMoves(pos, list, scores, ttMove, MAX_PLY, MOVE_NONE);
    Move bestMove = MOVE_NONE;
    int oldAlpha = alpha;
    for (int i = 0; i < list.size; ++i) {
        Move m = pickNext(list, scores, i);
        // 5. Out of check, captures that cannot reach alpha or lose material are skipped.
        if (!inCheck) {
            if (kindOf(m) != PROMOTION) {
                Piece victim = pos.pieceOn(toSq(m));
                int gain = victim == NO_PIECE ? PIECE_VALUE[PAWN] : PIECE_VALUE[typeOf(victim)];
                if (standPat + gain + params.qsDeltaMargin <= alpha) continue;
            }
            if (!pos.seeGe(m, 0)) continue;
        }
        tt.prefetch(keyAfter(pos, m));
        pieceStack[ply] = pos.movedPiece(m);
        pos.makeMove(m);
        moveStack[ply] = m;
        int score = -qsearch(pos, -beta, -alpha, ply + 1);
        pos.unmakeMove(m);
        if (aborted) return 0;
        if (score > best) {
            best = score;
            if (score > alpha) {
                bestMove = m;
                alpha = score;
                if (score >= beta) break;
            }
        }
    }
    // 6. The result goes to the hash table at depth 0.
    Bound bound = best >= beta ? BOUND_LOWER : best > oldAlpha ? BOUND_EXACT : BOUND_UPPER;
    tt.store(pos.key(), bestMove, scoreToTT(best, ply), inCheck ? VALUE_NONE : standPat, 0, bound);
    return best;
}

namespace {
// From this depth, a PV or cut node without a hash move is searched a ply shallower.
constexpr int IIR_MIN_DEPTH = 4;
// Exchange pruning reaches up to these depths.
constexpr int SEE_QUIET_MAX_DEPTH = 8, SEE_CAPTURE_MAX_DEPTH = 8;
// Singular extension: from this depth, with a hash entry at most the slack shallower.
constexpr int SINGULAR_MIN_DEPTH = 7, SINGULAR_DEPTH_SLACK = 3;
// Checks are extended to twice the last finished depth plus the slack, no further.
constexpr int CHECK_EXTENSION_SLACK = 2;
// Late-move reductions of quiet moves from this depth; history moves them by a few plies at
// most.
constexpr int LMR_MIN_DEPTH = 3, LMR_MAX_HISTORY_ADJUST = 2;
}  // namespace

int Searcher::search(Position& pos, int alpha, int beta, int depth, int ply, bool cutNode,
                     Move excluded) {
    const bool pvNode = beta - alpha > 1;
    const bool root = ply == 0;
    // 1. At the horizon quiescence takes over; otherwise count the node, check the limits.
    if (pvNode) pvLength[ply] = ply;
    if (depth <= 0) return qsearch(pos, alpha, beta, ply);
    ++nodes;
    if (checkAbort()) return 0;
    seldepth = std::max(seldepth, ply);
    const bool inCheck = pos.inCheck();
    // 2. Draws and the ply limit end the node; no mate from here can beat one nearer the root.
    if (!root) {
        if (pos.isDraw(ply)) return 0;
        if (ply >= MAX_PLY - 1) return inCheck ? 0 : evaluate(pos, accumulators);
        alpha = std::max(alpha, -VALUE_MATE + ply);
        beta = std::min(beta, VALUE_MATE - ply - 1);
        if (alpha >= beta) return alpha;
    }
    // 3. Hash probe: a deep enough entry with a fitting bound answers a non-PV node.
    // A copy: the searches below may overwrite the slot with another position.
    TTEntry ttCopy;
    const TTEntry* e = tt.probe(pos.key());
    if (e) e = &(ttCopy = *e);
    Move ttMove = e ? e->move : MOVE_NONE;
    int ttScore = e ? scoreFromTT(e->score, ply) : VALUE_NONE;
    if (root) ttMove = rootBest ? rootBest : ttMove;
    if (!pvNode && !excluded && e && e->depth >= depth) {
        Bound b = e->bound();
        if (b == BOUND_EXACT || (b == BOUND_LOWER && ttScore >= beta) ||
            (b == BOUND_UPPER && ttScore <= alpha))
            return ttScore;
    }
    // 4. Static eval, replaced by the hash score where its bound says the score is better;
    // improving: above the eval of this side's previous node.
    int eval = VALUE_NONE;
    if (!inCheck) {
        eval = e && e->eval != VALUE_NONE ? e->eval : evaluate(pos, accumulators);
        staticEvals[ply] = eval;
        if (e && ttScore != VALUE_NONE &&
            (e->bound() & (ttScore > eval ? BOUND_LOWER : BOUND_UPPER)))
            eval = ttScore;
    } else {
        staticEvals[ply] = VALUE_NONE;
    }
    const bool improving = !inCheck && ply >= 2 && staticEvals[ply - 2] != VALUE_NONE &&
                           staticEvals[ply] > staticEvals[ply - 2];
    const Move prevMove = ply > 0 ? moveStack[ply - 1] : MOVE_NONE;
    killers[ply + 1][0] = killers[ply + 1][1] = MOVE_NONE;

    if (!pvNode && !inCheck && !excluded) {
        // 5. Razoring.
        if (depth <= params.razorDepth && eval + params.razorMargin * depth < alpha) {
            int q = qsearch(pos, alpha, alpha + 1, ply);
            if (q <= alpha) return q;
        }
        // 6. Reverse futility pruning.
        if (depth <= params.rfpDepth &&
            eval - (params.rfpMargin - params.rfpImprovingCut * improving) * depth >= beta &&
            eval < VALUE_MATE_IN_MAX)
            return (eval + beta) / 2;
        // 7. Null move: when passing still beats beta at a reduced depth, a move will too.
        if (depth >= params.nmpMinDepth && eval >= beta && prevMove != MOVE_NULL &&
            pos.nonPawnMaterial(pos.sideToMove()) && beta > -VALUE_MATE_IN_MAX) {
            int r = params.nmpBaseReduction + depth / params.nmpDepthDivisor +
                    std::min((eval - beta) / params.nmpEvalDivisor, params.nmpMaxEvalReduction);
            pos.makeNullMove();
            moveStack[ply] = MOVE_NULL;
            pieceStack[ply] = NO_PIECE;
            int score = -search(pos, -beta, -beta + 1, depth - r, ply + 1, !cutNode);
            pos.unmakeNullMove();
            if (aborted) return 0;
            if (score >= beta) return score >= VALUE_MATE_IN_MAX ? beta : score;
        }
    }
    // 8. The moves. Generated only now: most nodes cut above never need them. A stalemate is
    // then missed there, as the static eval stands in for it. Without a hash move the node is
    // searched shallower (internal iterative reduction).
    MoveList list;
    generateLegal<GEN_ALL>(pos, list);
    if (list.size == 0) return inCheck ? -VALUE_MATE + ply : 0;
    if (!list.contains(ttMove)) ttMove = MOVE_NONE;
    if (depth >= IIR_MIN_DEPTH && !ttMove && !excluded && (pvNode || cutNode)) --depth;

    int scores[MAX_MOVES];
    scoreMoves(pos, list, scores, ttMove, ply, prevMove);
    Move quiets[MAX_MOVES], captures[MAX_MOVES];
    int quietCount = 0, captureCount = 0, moveCount = 0;
    int best = -VALUE_INF, oldAlpha = alpha;
    Move bestMove = MOVE_NONE;
    bool skipQuiets = false;
    const Color us = pos.sideToMove();

    // 9. The move loop, best-ordered move first.
    for (int i = 0; i < list.size; ++i) {
        Move m = pickNext(list, scores, i);
        if (m == excluded || (root && !allowedAtRoot(m))) continue;
        const bool quiet = !pos.isTactical(m);
        ++moveCount;
        const int hist = quiet ? quietScore(pos, m, ply) : 0;
        // 10. Late and unpromising moves are pruned unless they give check: quiet ones by move
        // count, futility, history and exchange, losing captures by exchange.
        bool prune = false;
        if (!root && best > -VALUE_MATE_IN_MAX && pos.nonPawnMaterial(us)) {
            int lmrDepth = std::max(depth - 1 - reduction(depth, moveCount), 0);
            if (quiet) {
                if (skipQuiets || moveCount >= (params.lmpBase + depth * depth) / (2 - improving) ||
                    (!inCheck && lmrDepth <= params.futilityMaxDepth &&
                     eval + params.futilityBase + params.futilityMargin * lmrDepth <= alpha))
                    skipQuiets = prune = true;
                else
                    prune = (depth <= params.historyPruneDepth &&
                             hist < -params.historyPruneMargin * depth) ||
                            (lmrDepth <= SEE_QUIET_MAX_DEPTH &&
                             !pos.seeGe(m, -params.seeQuietMargin * lmrDepth * lmrDepth));
            } else {
                prune = depth <= SEE_CAPTURE_MAX_DEPTH && scores[i] < 0 &&
                        !pos.seeGe(m, -params.seeCaptureMargin * depth);
            }
        }
        // 11. Singular extension: the hash move is searched deeper when every other move falls
        // clearly short of its score; when another one also beats beta, the node is cut; when
        // the hash move alone beats beta without being singular, it is searched a ply shallower.
        int extension = 0;
        if (!root && m == ttMove && !excluded && depth >= SINGULAR_MIN_DEPTH && e &&
            e->depth >= depth - SINGULAR_DEPTH_SLACK && (e->bound() & BOUND_LOWER) &&
            std::abs(ttScore) < VALUE_MATE_IN_MAX) {
            int singularBeta = ttScore - params.singularMargin * depth;
            int s = search(pos, singularBeta - 1, singularBeta, (depth - 1) / 2, ply, cutNode, m);
            if (aborted) return 0;
            if (s < singularBeta)
                extension = 1;
            else if (singularBeta >= beta)
                return singularBeta;
            else if (ttScore >= beta)
                extension = -1;
        }
        if (prune && !givesCheck(pos, m)) continue;
        // 12. Make the move; a check is extended by a ply.
        const uint64_t nodesBefore = nodes;
        tt.prefetch(keyAfter(pos, m));
        pieceStack[ply] = pos.movedPiece(m);
        pos.makeMove(m);
        const bool checks = pos.inCheck();
        moveStack[ply] = m;
        // Only a full-window search of the child writes its line; one that fails high on a
        // null window, or against a beta its mate distance narrowed, leaves none, and the line
        // of an earlier sibling must not be taken for it.
        pvLength[ply + 1] = ply + 1;
        if (checks && ply < 2 * (completedDepth + CHECK_EXTENSION_SLACK))
            extension = std::max(extension, 1);
        int newDepth = depth - 1 + extension;
        // 13. Principal-variation search: the first move on the full window, the others on a
        // null window, late quiet ones reduced; one that beats alpha is searched again.
        int score;
        if (moveCount == 1) {
            score = -search(pos, -beta, -alpha, newDepth, ply + 1, pvNode ? false : !cutNode);
        } else {
            int r = 0;
            // Only quiet moves are reduced: captures, even losing ones, hold the tactics.
            if (depth >= LMR_MIN_DEPTH && quiet) {
                r = reduction(depth, moveCount);
                r += cutNode + !improving - pvNode - checks;
                r -= std::clamp(hist / params.lmrHistoryDivisor, -LMR_MAX_HISTORY_ADJUST,
                                LMR_MAX_HISTORY_ADJUST);
                if (m == killers[ply][0] || m == killers[ply][1]) --r;
                r = std::clamp(r, 0, newDepth - 1);
            }
            score = -search(pos, -alpha - 1, -alpha, newDepth - r, ply + 1, true);
            if (score > alpha && r > 0)
                score = -search(pos, -alpha - 1, -alpha, newDepth, ply + 1, !cutNode);
            if (pvNode && score > alpha && score < beta)
                score = -search(pos, -beta, -alpha, newDepth, ply + 1, false);
        }
        // 14. Unmake; a new best move takes the line and, at the root, the answer.
        pos.unmakeMove(m);
        if (root) rootEffort[fromSq(m)][toSq(m)] += nodes - nodesBefore;
        if (aborted) return 0;
        if (quiet)
            quiets[quietCount++] = m;
        else
            captures[captureCount++] = m;
        if (score > best) {
            best = score;
            if (score > alpha) {
                bestMove = m;
                if (pvNode) {
                    pv[ply][ply] = m;
                    for (int j = ply + 1; j < pvLength[ply + 1]; ++j) pv[ply][j] = pv[ply + 1][j];
                    pvLength[ply] = std::max(pvLength[ply + 1], ply + 1);
                }
                if (root) {
                    rootBest = m;
                    rootScore = score;
                    rootPv.assign(pv[0], pv[0] + pvLength[0]);
                    if (rootPv.empty() || rootPv[0] != m) rootPv.assign(1, m);
                }
                if (score >= beta) break;
                alpha = score;
            }
        }
    }
    // 15. A cutoff teaches the histories; the result goes to the hash table, unless this was
    // the search without the hash move.
    if (excluded) return moveCount ? best : alpha;
    if (bestMove && best >= beta) {
        if (!pos.isTactical(bestMove))
            updateQuietStats(pos, bestMove, quiets, quietCount, depth, ply, prevMove);
        updateCaptureStats(pos, bestMove, captures, captureCount, depth);
    }
    Bound bound = best >= beta                  ? BOUND_LOWER
                  : (pvNode && best > oldAlpha) ? BOUND_EXACT
                                                : BOUND_UPPER;
    tt.store(pos.key(), bestMove, scoreToTT(best, ply), staticEvals[ply], depth, bound);
    return best;
}

Move Searcher::ponderMove(Position& pos, Move best) const {
    if (rootPv.size() >= 2 && rootPv[0] == best) return rootPv[1];
    pos.makeMove(best);
    MoveList replies;
    generateLegal<GEN_ALL>(pos, replies);
    Move reply = MOVE_NONE;
    if (replies.size) {
        const TTEntry* e = tt.probe(pos.key());
        reply = e && replies.contains(e->move) ? e->move : replies.moves[0];
    }
    pos.unmakeMove(best);
    return reply;
}

namespace {
// Aspiration windows from this depth.
constexpr int ASPIRATION_MIN_DEPTH = 5;
// On the clock, the share of the search's time after which no new iteration starts: less
// once the best move has held for a few iterations, more while it keeps changing.
constexpr int STABLE_ITERATIONS = 4, SETTLING_ITERATIONS = 2;
constexpr double STABLE_TIME = 0.55, SETTLING_TIME = 0.8, UNSTABLE_TIME = 1.2;
// A score that fell since the iteration before buys time, one that rose saves some: this much
// of the share per centipawn, within the bounds.
constexpr double SCORE_TREND_PER_CP = 0.005, SCORE_TREND_MIN = 0.85, SCORE_TREND_MAX = 1.5;
// The more of the nodes the best move took, the clearer the choice: the share scales by
// (base - the best move's part of the nodes) times the weight.
constexpr double EFFORT_BASE = 1.5, EFFORT_WEIGHT = 1.35;

// How much of the search's time share to spend before starting no new iteration.
double timeFactor(int stableIterations, int scoreFall, double bestEffort) {
    double factor = stableIterations >= STABLE_ITERATIONS     ? STABLE_TIME
                    : stableIterations >= SETTLING_ITERATIONS ? SETTLING_TIME
                                                              : UNSTABLE_TIME;
    factor *= std::clamp(1 + scoreFall * SCORE_TREND_PER_CP, SCORE_TREND_MIN, SCORE_TREND_MAX);
    return factor * (EFFORT_BASE - bestEffort) * EFFORT_WEIGHT;
}
}  // namespace

SearchResult Searcher::run(const Position& rootPos, const Limits& lim,
                           const std::function<void(const std::string&)>& info,
                           Clock::time_point start) {
    Position pos = rootPos;
    limits = lim;
    startTime = start;
    setupTime(pos, lim);
    nodes = 0;
    completedDepth = 0;
    aborted = false;
    rootBest = MOVE_NONE;
    rootScore = 0;
    rootPv.clear();
    accumulators.clear();
    tt.newSearch();
    std::memset(killers, 0, sizeof(killers));
    std::memset(rootEffort, 0, sizeof(rootEffort));
    for (auto& row : history)
        for (auto& cell : row)
            for (int& h : cell) h /= 2;

    SearchResult result;
    MoveList rootMoves;
    generateLegal<GEN_ALL>(pos, rootMoves);
    rootMoves.size = int(std::remove_if(rootMoves.moves, rootMoves.moves + rootMoves.size,
                                        [&](Move m) { return !allowedAtRoot(m); }) -
                         rootMoves.moves);
    if (rootMoves.size == 0) return result;

    const int maxDepth = lim.depth ? std::min(lim.depth, MAX_PLY - 4) : MAX_PLY - 4;
    int score = 0;
    Move lastBest = MOVE_NONE;
    int stableIterations = 0, lastScore = 0;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        seldepth = 0;
        int delta = params.aspirationDelta;
        int alpha = -VALUE_INF, beta = VALUE_INF;
        if (depth >= ASPIRATION_MIN_DEPTH) {
            alpha = std::max(score - delta, -VALUE_INF);
            beta = std::min(score + delta, VALUE_INF);
        }
        for (;;) {
            int s = search(pos, alpha, beta, depth, 0, false);
            if (aborted) break;
            if (s <= alpha) {
                beta = (alpha + beta) / 2;
                alpha = std::max(s - delta, -VALUE_INF);
            } else if (s >= beta) {
                beta = std::min(s + delta, VALUE_INF);
            } else {
                score = s;
                break;
            }
            delta += delta / 2 + params.aspirationStep;
        }
        if (aborted) break;
        completedDepth = depth;
        int64_t ms = elapsed();
        std::string line =
            "info depth " + std::to_string(depth) + " seldepth " + std::to_string(seldepth) +
            " score " + scoreText(score) + " nodes " + std::to_string(nodes) + " nps " +
            std::to_string(nodes * 1000 / uint64_t(std::max<int64_t>(ms, 1))) + " hashfull " +
            std::to_string(tt.hashfull()) + " time " + std::to_string(ms) + " pv";
        for (Move m : rootPv) {
            line += ' ';
            line += moveToUci(m);
        }
        info(line);

        stableIterations = rootBest == lastBest ? stableIterations + 1 : 0;
        lastBest = rootBest;
        bool pondering = signals.pondering.load();
        int hitDepth = signals.depthAfterHit.load();
        if (!pondering && hitDepth && depth >= hitDepth) break;
        if (lim.useClock() && !lim.movetime && !pondering) {
            int scoreFall = depth > 1 ? lastScore - score : 0;
            double effort = double(rootEffort[fromSq(rootBest)][toSq(rootBest)]) /
                            double(std::max<uint64_t>(nodes, 1));
            if (rootMoves.size == 1 ||
                ms >= softTime * timeFactor(stableIterations, scoreFall, effort))
                break;
        }
        lastScore = score;
        if (lim.nodes && nodes >= lim.nodes) break;
    }
    result.best = rootBest ? rootBest : rootMoves.moves[0];
    result.ponder = ponderMove(pos, result.best);
    result.score = rootScore;
    result.depth = completedDepth;
    result.nodes = nodes;
    return result;
}

}  // namespace eng
