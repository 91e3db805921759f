// Iterative deepening principal-variation search.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "chess/movegen.h"
#include "uci/evaluate.h"
#include "uci/params.h"
#include "uci/tt.h"

namespace eng {

using namespace chess;

struct Limits {
    int depth = 0;         // 0: no depth limit
    int64_t movetime = 0;  // milliseconds
    uint64_t nodes = 0;
    int64_t time[2] = {0, 0}, inc[2] = {0, 0};
    int movestogo = 0;
    bool infinite = false;
    std::vector<Move> searchMoves;  // the root moves to choose among; empty: every legal move
    bool useClock() const { return time[WHITE] > 0 || time[BLACK] > 0; }
    bool limitless() const { return !depth && !movetime && !nodes && !useClock(); }
};

// Shared with the thread that reads commands while a search runs.
struct SearchSignals {
    std::atomic<bool> stop{false};
    std::atomic<bool> pondering{false};
    // Set on ponderhit for a limitless ponder search: the depth to finish at.
    std::atomic<int> depthAfterHit{0};
};

struct SearchResult {
    Move best = MOVE_NONE;
    Move ponder = MOVE_NONE;
    int score = 0;
    int depth = 0;
    uint64_t nodes = 0;
};

class Searcher {
  public:
    using Clock = std::chrono::steady_clock;
    Searcher(TranspositionTable& table, SearchSignals& stopSignals)
        : tt(table), signals(stopSignals) {
        computeReductions();
    }

    // Searches until a limit, "stop" or, after a ponder hit, the requested depth.
    // info receives the progress lines; nothing is printed here.
    SearchResult run(const Position& root, const Limits& limits,
                     const std::function<void(const std::string&)>& info, Clock::time_point start);
    void clearHistory();
    // The margins of the searches to come; the default ones until set.
    void setParams(const SearchParams& p);

  private:
    // excluded: a move left out, to test whether the hash move is the only good one.
    int search(Position& pos, int alpha, int beta, int depth, int ply, bool cutNode,
               Move excluded = MOVE_NONE);
    int qsearch(Position& pos, int alpha, int beta, int ply);
    void scoreMoves(const Position& pos, const MoveList& list, int* scores, Move ttMove, int ply,
                    Move prevMove);
    bool checkAbort();
    void setupTime(const Position& root, const Limits& limits);
    void updateQuietStats(const Position& pos, Move best, const Move* quiets, int quietCount,
                          int depth, int ply, Move prevMove);
    void updateCaptureStats(const Position& pos, Move best, const Move* captures, int captureCount,
                            int depth);
    Move ponderMove(Position& pos, Move best) const;
    bool allowedAtRoot(Move m) const;
    int64_t elapsed() const;

    void computeReductions();
    int reduction(int depth, int moveCount) const;

    TranspositionTable& tt;
    SearchSignals& signals;
    SearchParams params;
    int reductions[64][64];  // by depth and move number, from params
    Limits limits;
    Clock::time_point startTime;
    int64_t softTime = 0, hardTime = 0;
    uint64_t nodes = 0;
    int seldepth = 0;
    int completedDepth = 0;
    bool aborted = false;

    Move pv[MAX_PLY + 1][MAX_PLY + 1];
    int pvLength[MAX_PLY + 1];
    int staticEvals[MAX_PLY + 2];
    Move moveStack[MAX_PLY + 2];
    Move killers[MAX_PLY + 2][2];
    int history[2][64][64];
    Move counterMoves[12][64];
    // How often a capture by [piece] on [to] of [captured type] caused a cutoff.
    int16_t captureHist[12][64][7];
    int16_t& captureEntry(const Position& pos, Move m);
    // Quiet-move history following the moves one and two plies earlier: [piece][to][piece][to].
    std::vector<int16_t> contHist;
    Piece pieceStack[MAX_PLY + 2];
    int16_t* contRow(int ply, int back);
    int quietScore(const Position& pos, Move m, int ply);
    AccumulatorStack accumulators;
    // Nodes spent under each root move, [from][to], over the whole search.
    uint64_t rootEffort[64][64];
    Move rootBest = MOVE_NONE;
    int rootScore = 0;
    std::vector<Move> rootPv;
};

}  // namespace eng
