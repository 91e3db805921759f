/*
 * Replays the games of a PGN file and searches the position before each move of the chosen player
 * for its best score. When the move played is not the one the search picks, the position after it
 * is searched too, and the two scores give the loss. Worker threads take games from a shared
 * counter, tally each game on their own and add that tally to the shared one under a lock. The
 * totals are printed after the threads have joined, split into quiet and tactical positions.
 */
#include "tools/match/mistakes.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "chess/movegen.h"
#include "chess/pgn.h"
#include "uci/search.h"
#include "uci/strength.h"

namespace match {

using namespace eng;

namespace {

constexpr int THRESHOLDS[] = {100, 300, 900};
constexpr int SCORE_CAP = 2000;  // beyond it a position is won or lost alike

struct Tally {
    long moves = 0;
    // One count for each threshold, and a loss is entered under every threshold it reaches: 950
    // adds to all three, 320 to the first two.
    long mistakes[3] = {0, 0, 0};
};

}  // namespace

int analyseMistakes(const std::string& pgnFile, const std::string& player, int depth, int threads) {
    std::ifstream in(pgnFile);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const std::vector<PgnGame> games = readPgn(text.str(), &error);
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", pgnFile.c_str(), error.c_str());
    // Only an empty list of games ends the run; an error that still left some games is just
    // reported.
    if (games.empty()) {
        std::fprintf(stderr, "no games in %s\n", pgnFile.c_str());
        return 2;
    }
    std::mutex lock;
    std::atomic<size_t> next{0};
    Tally tally[2];  // quiet, tactics on the board
    long counted = 0;
    auto worker = [&]() {
        TranspositionTable tt(16);
        SearchSignals signals;
        Searcher searcher(tt, signals);
        auto silent = [](const std::string&) {};
        auto scoreAt = [&](const Position& p, int d) {
            MoveList l;
            generateLegal<GEN_ALL>(p, l);
            // Mate and stalemate are scored here, from the side to move, so the search only gets
            // positions with a legal move.
            if (!l.size) return p.inCheck() ? -SCORE_CAP : 0;
            Limits lim;
            lim.depth = d;
            return std::clamp(searcher.run(p, lim, silent, Searcher::Clock::now()).score,
                              -SCORE_CAP, SCORE_CAP);
        };
        for (;;) {
            size_t i = next++;
            if (i >= games.size()) return;
            const PgnGame& g = games[i];
            Position pos;
            if (!pos.setFen(g.fen)) continue;
            // Emptying the tables keeps a game's result from depending on which games this thread
            // had before.
            tt.clear();
            searcher.clearHistory();
            Tally local[2];
            for (Move m : g.moves) {
                const std::string& mover = pos.sideToMove() == WHITE ? g.white : g.black;
                if (player.empty() || mover == player) {
                    Tally& t = local[Strength::tacticsOnBoard(pos)];
                    Limits lim;
                    lim.depth = depth;
                    SearchResult best = searcher.run(pos, lim, silent, Searcher::Clock::now());
                    int loss = 0;
                    if (m != best.best) {
                        pos.makeMove(m);
                        // The second score is the opponent's view, hence the sum: best +150 and
                        // then +170 for the opponent is a loss of 320. Depth - 1 allows for the
                        // move already made. Both are clamped first, so 2500 followed by -3000
                        // loses nothing.
                        loss =
                            std::clamp(best.score, -SCORE_CAP, SCORE_CAP) + scoreAt(pos, depth - 1);
                        pos.unmakeMove(m);
                    }
                    ++t.moves;
                    for (int k = 0; k < 3; ++k) t.mistakes[k] += loss >= THRESHOLDS[k];
                }
                pos.makeMove(m);
            }
            std::lock_guard<std::mutex> guard(lock);
            for (int c = 0; c < 2; ++c) {
                tally[c].moves += local[c].moves;
                for (int k = 0; k < 3; ++k) tally[c].mistakes[k] += local[c].mistakes[k];
            }
            if (++counted % 20 == 0) std::fprintf(stderr, "%ld games\n", counted);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    const long all = tally[0].moves + tally[1].moves;
    std::printf(
        "%s: %zu games, %ld moves%s%s at depth %d; %ld in quiet positions, %ld with a "
        "capture or check on the board\n",
        pgnFile.c_str(), games.size(), all, player.empty() ? "" : " of ", player.c_str(), depth,
        tally[0].moves, tally[1].moves);
    // An empty group gives 0% instead of a division by zero.
    auto share = [](long n, long of) { return of ? 100.0 * double(n) / double(of) : 0.0; };
    for (int k = 0; k < 3; ++k) {
        const long n = tally[0].mistakes[k] + tally[1].mistakes[k];
        std::printf(
            "lose >= %d pawns: %.1f%% of moves (%ld); quiet %.1f%%, capture or check "
            "%.1f%%; %.0f%% of them quiet\n",
            THRESHOLDS[k] / 100, share(n, all), n, share(tally[0].mistakes[k], tally[0].moves),
            share(tally[1].mistakes[k], tally[1].moves), share(tally[0].mistakes[k], n));
    }
    return 0;
}

}  // namespace match
