/*
 * Plays games by letting one searcher choose the moves of both sides, and writes selected
 * positions as lines of position, game result and search score, both from white's view. Worker
 * threads draw game numbers from a shared counter and own their table, searcher and random
 * generator. Positions wait in memory until the game ends, since the result is unknown before
 * that.
 */
#include "tools/match/datagen.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "chess/movegen.h"
#include "uci/search.h"

namespace match {

using namespace eng;

int generateData(const std::string& openingsFile, const std::string& outFile, int games, int nodes,
                 int threads, unsigned seed) {
    std::vector<std::string> openings;
    {
        std::ifstream in(openingsFile);
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') openings.push_back(l);
    }
    // A missing file or one with only comments falls back to the normal starting position.
    if (openings.empty())
        openings.push_back("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::ofstream out(outFile);
    std::mutex lock;
    std::atomic<int> next{0}, positions{0};
    auto worker = [&](unsigned id) {
        TranspositionTable tt(8);
        SearchSignals signals;
        Searcher searcher(tt, signals);
        // Each worker gets its own seed. Which worker plays which game depends on timing, so runs
        // with several threads may differ even with the same seed.
        std::mt19937 rng(seed * 7919u + id);
        auto silent = [](const std::string&) {};
        for (;;) {
            int g = next++;
            if (g >= games) return;
            Position pos;
            pos.setFen(openings[rng() % openings.size()]);
            // A few random plies make every game different.
            for (int i = 0; i < 2; ++i) {
                MoveList l;
                generateLegal<GEN_ALL>(pos, l);
                // The game may already be over here; the main loop then finds no legal move and
                // scores it.
                if (!l.size) break;
                pos.makeMove(l.moves[rng() % l.size]);
            }
            // The table and searcher outlive a game, so both are reset before the next one.
            tt.clear();
            searcher.clearHistory();
            std::vector<std::pair<std::string, int>> fens;  // position, white's search score
            // Negative means undecided, which keeps the loop below running.
            double result = -1;
            int decisive = 0;
            for (int ply = 0; ply < 400 && result < 0; ++ply) {
                MoveList l;
                generateLegal<GEN_ALL>(pos, l);
                if (!l.size) {
                    result = pos.inCheck() ? (pos.sideToMove() == WHITE ? 0.0 : 1.0) : 0.5;
                    break;
                }
                if (pos.isDraw(0) || pos.insufficientMaterial()) {
                    result = 0.5;
                    break;
                }
                Limits lim;
                lim.nodes = uint64_t(nodes);
                SearchResult r = searcher.run(pos, lim, silent, Searcher::Clock::now());
                // The search scores for the side to move: 150 with black to move is stored as
                // -150.
                int whiteScore = pos.sideToMove() == WHITE ? r.score : -r.score;
                decisive = std::abs(whiteScore) >= 1000 ? decisive + 1 : 0;
                // Six positions in a row at 1000 or more end the game early; one smaller score
                // restarts the count.
                if (decisive >= 6) {
                    result = whiteScore > 0 ? 1.0 : 0.0;
                    break;
                }
                // Positions in check, with a tactical best move or with a lopsided score are not
                // recorded, but the move is still played.
                if (!pos.inCheck() && !pos.isTactical(r.best) && std::abs(r.score) < 2000)
                    fens.push_back({pos.fen(), whiteScore});
                pos.makeMove(r.best);
            }
            // Reaching 400 plies without a decision counts as a draw.
            if (result < 0) result = 0.5;
            // Held for the rest of the iteration, so the lines of one game stay together in the
            // file.
            std::lock_guard<std::mutex> guard(lock);
            for (auto& [fen, score] : fens) out << fen << ";" << result << ";" << score << "\n";
            positions += int(fens.size());
            if ((g + 1) % 100 == 0)
                std::fprintf(stderr, "%d games, %d positions\n", g + 1, positions.load());
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(worker, unsigned(i));
    // The workers use locals of this function by reference, so they must finish before the totals
    // are read and it returns.
    for (auto& t : pool) t.join();
    std::printf("wrote %d positions of %d games to %s\n", positions.load(), games, outFile.c_str());
    return 0;
}

}  // namespace match
