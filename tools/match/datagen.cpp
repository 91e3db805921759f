/*
 * Splits the requested self-play games into chunks and plays the chunks that have no file yet on a
 * pool of threads. generateData reads the openings, checks the folder's settings before it looks
 * at any chunk, then starts workers that take chunk numbers from a shared atomic counter. A worker
 * runs playGame once per game number and writes the returned positions as text lines. Searches
 * share nothing between threads; only the counters, the failure flag and the console output are
 * common.
 */
#include "tools/match/datagen.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "chess/movegen.h"
#include "tools/match/openings.h"
#include "uci/search.h"

namespace match {

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Game {
    std::vector<std::pair<std::string, int>> fens;  // position, white's search score
    double result = 0.5;
};

Game playGame(const std::string& opening, int nodes, unsigned seed, int number, Searcher& searcher,
              TranspositionTable& tt) {
    // Run seed and game number together start the generator, so the random plies are the same
    // whichever thread plays the game.
    std::seed_seq seq{seed, unsigned(number)};
    std::mt19937 rng(seq);
    Game game;
    Position pos;
    if (!pos.setFen(opening)) return game;  // checked when read
    // A few random plies make every game different.
    for (int i = 0; i < 2; ++i) {
        MoveList l;
        generateLegal<GEN_ALL>(pos, l);
        if (!l.size) break;
        pos.makeMove(l.moves[rng() % l.size]);
    }
    // Table entries and history left by the previous game would steer this search, and the result
    // would then depend on which games the thread had played before.
    tt.clear();
    searcher.clearHistory();
    auto silent = [](const std::string&) {};
    int decisive = 0;
    for (int ply = 0; ply < 400; ++ply) {
        MoveList l;
        generateLegal<GEN_ALL>(pos, l);
        if (!l.size) {
            // Without a legal move the side to move is either mated, which loses for it, or
            // stalemated. Draws and games that reach 400 plies keep the default 0.5.
            game.result = pos.inCheck() ? (pos.sideToMove() == WHITE ? 0.0 : 1.0) : 0.5;
            return game;
        }
        if (pos.isDraw(0) || pos.insufficientMaterial()) return game;
        Limits lim;
        // Only nodes limit the search, not time, so machine speed does not change the move chosen.
        lim.nodes = uint64_t(nodes);
        SearchResult r = searcher.run(pos, lim, silent, Searcher::Clock::now());
        int whiteScore = pos.sideToMove() == WHITE ? r.score : -r.score;
        // Counts successive plies scored at 1000 or more for either side; one smaller score sets
        // the count back to zero. At the sixth, the sign of the latest score names the winner.
        decisive = std::abs(whiteScore) >= 1000 ? decisive + 1 : 0;
        if (decisive >= 6) {
            game.result = whiteScore > 0 ? 1.0 : 0.0;
            return game;
        }
        // Positions in check, with a tactical best move or with a score of 2000 or more are played
        // through but not recorded. The position is stored before the move is made, because the
        // score belongs to it.
        if (!pos.inCheck() && !pos.isTactical(r.best) && std::abs(r.score) < 2000)
            game.fens.push_back({pos.fen(), whiteScore});
        pos.makeMove(r.best);
    }
    return game;
}

std::string settingsText(const DatagenOptions& o, size_t openings) {
    std::ostringstream s;
    s << "nodes " << o.nodes << "\nseed " << o.seed << "\nchunk " << o.chunkGames << "\nopenings "
      << openings << "\n";
    return s.str();
}

// The settings the folder was begun with must be these; a new folder records them.
bool checkSettings(const fs::path& dir, const std::string& settings) {
    const fs::path file = dir / "settings";
    std::ifstream in(file);
    if (in) {
        std::stringstream had;
        had << in.rdbuf();
        if (had.str() == settings) return true;
        std::fprintf(stderr, "%s was begun with other settings:\n%s", dir.c_str(),
                     had.str().c_str());
        return false;
    }
    std::ofstream out(file);
    out << settings;
    return bool(out);
}

}  // namespace

int generateData(const DatagenOptions& o) {
    std::vector<std::string> openings;
    if (std::string error; !readOpenings(o.openingsFile, openings, error)) {
        std::fprintf(stderr, "bad opening in %s\n", error.c_str());
        return 2;
    }
    if (openings.empty()) openings.push_back(chess::START_FEN);
    const fs::path dir(o.outDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // This must come before the search for finished chunks, which would otherwise count chunks
    // made with different settings.
    if (!checkSettings(dir, settingsText(o, openings.size()))) return 1;

    auto chunkPath = [&dir](int c) {
        char name[32];
        std::snprintf(name, sizeof name, "chunk-%06d.txt", c);
        return dir / name;
    };
    // Rounds up: 250 games in chunks of 100 give (250 + 99) / 100 = 3 chunks. chunkGames must be
    // above zero.
    const int chunks = (o.games + o.chunkGames - 1) / o.chunkGames;
    std::vector<int> todo;
    for (int c = 0; c < chunks; ++c)
        if (!fs::exists(chunkPath(c))) todo.push_back(c);
    std::printf("%d of %d chunks of %d games already made, %zu to play\n",
                chunks - int(todo.size()), chunks, o.chunkGames, todo.size());
    std::fflush(stdout);

    std::mutex lock;
    std::atomic<size_t> next{0};
    std::atomic<long> positions{0};
    std::atomic<int> finished{0};
    const auto start = std::chrono::steady_clock::now();
    bool failed = false;
    auto worker = [&]() {
        TranspositionTable tt(8);
        SearchSignals signals;
        Searcher searcher(tt, signals);
        // The atomic increment gives each index to one worker, and a worker ends when its index is
        // past the list.
        for (size_t k; (k = next++) < todo.size();) {
            const int c = todo[k];
            // Written under another name and renamed when whole, so that a stopped run leaves
            // no chunk that looks finished.
            const fs::path part = chunkPath(c).string() + ".part";
            std::ofstream out(part);
            long written = 0;
            // The last chunk may be short: with 250 games, chunk 2 plays 200 to 249.
            const int last = std::min(o.games, (c + 1) * o.chunkGames);
            for (int g = c * o.chunkGames; g < last; ++g) {
                const std::string& opening = openings[size_t(g) % openings.size()];
                Game game = playGame(opening, o.nodes, o.seed, g, searcher, tt);
                for (auto& [fen, score] : game.fens)
                    out << fen << ";" << game.result << ";" << score << "\n";
                written += long(game.fens.size());
            }
            // Closing flushes the buffer, so a late write error shows in the stream state before
            // the rename is tried.
            out.close();
            std::error_code renamed;
            if (out) fs::rename(part, chunkPath(c), renamed);
            // The lock guards the failure flag and keeps progress lines in order. A worker that
            // fails stops here, while the others go on with the remaining chunks.
            std::lock_guard<std::mutex> guard(lock);
            if (!out || renamed) {
                std::fprintf(stderr, "cannot write %s\n", part.c_str());
                failed = true;
                return;
            }
            positions += written;
            const int done = ++finished;
            const double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Time left is the average wall time per finished chunk times the chunks still open:
            // 10 of 40 done after 300 s gives 30 s * 30 / 60 = 15 min.
            std::printf(
                "chunk %d: %d of %zu this run, %ld positions, %.0f positions/s, %.0f min "
                "left\n",
                c, done, todo.size(), positions.load(), double(positions) / secs,
                secs / done * double(todo.size() - size_t(done)) / 60);
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < o.threads; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // The joins above make it correct to read the flag without the lock.
    if (failed) return 1;
    std::printf("wrote %ld positions of %d chunks to %s\n", positions.load(), finished.load(),
                dir.c_str());
    return 0;
}

}  // namespace match
