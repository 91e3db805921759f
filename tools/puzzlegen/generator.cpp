#include "tools/puzzlegen/generator.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "chess/movegen.h"
#include "tools/puzzlegen/analysis.h"
#include "tools/puzzlegen/classify.h"
#include "tools/puzzlegen/sets.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLoneKingPerJob = 12;
constexpr int kStatusSeconds = 15;
constexpr int kEngineStartMs = 10000;

std::atomic<bool> gStop{false};

std::string joinWords(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

void onSignal(int) { gStop = true; }

// What one job found, before the committer places it.
struct Found {
    Puzzle puzzle;  // set not yet chosen
    std::vector<int> sets;
    Color side;
};

struct Outcome {
    bool complete = false;
    int64_t positions = 0, proofs = 0;
    std::vector<Found> found;
};

// How many puzzles of one side to move a set takes: about half, with a little slack.
int sideCap(int count) { return (count + 1) / 2 + count / 20; }

class Committer {
  public:
    explicit Committer(Progress& progress) : progress(progress) {
        for (const SetRule& r : allSets()) filled[r.set] = 0;
        for (const Puzzle& p : progress.puzzles()) place(p);
        nextGame = progress.state().games;
    }

    // Takes the outcome of job n; commits every finished job that is next in line.
    bool submit(int64_t job, Outcome outcome) {
        std::lock_guard<std::mutex> g(lock);
        pending[job] = std::move(outcome);
        for (auto it = pending.find(nextGame); it != pending.end() && it->second.complete;
             it = pending.find(nextGame)) {
            std::vector<Puzzle> added;
            std::set<int> takenFromGame;  // a game's next moves would repeat its puzzle
            for (Found& f : it->second.found) {
                std::string key = positionKey(f.puzzle.fen);
                if (seen.count(key)) continue;
                for (int set : f.sets) {
                    int count = findSet(set)->count;
                    if (filled[set] >= count || sides[set][f.side] >= sideCap(count) ||
                        takenFromGame.count(set))
                        continue;
                    takenFromGame.insert(set);
                    f.puzzle.set = set;
                    place(f.puzzle);
                    added.push_back(f.puzzle);
                    ++acceptedThisRun[set];
                    break;
                }
            }
            State s = progress.state();
            ++s.games;
            s.positions += it->second.positions;
            s.proofs += it->second.proofs;
            s.seconds = baseSeconds + elapsedSeconds();
            pending.erase(it);
            ++nextGame;
            if (!progress.commit(added, s)) return false;
        }
        return true;
    }

    bool full(int set) const {
        std::lock_guard<std::mutex> g(lock);
        return filled.at(set) >= findSet(set)->count;
    }
    bool allFull() const {
        std::lock_guard<std::mutex> g(lock);
        for (const SetRule& r : allSets())
            if (filled.at(r.set) < r.count) return false;
        return true;
    }

    void printStatus(int64_t positionsAtStart) const {
        std::lock_guard<std::mutex> g(lock);
        const State& s = progress.state();
        double secs = std::max(1.0, double(elapsedSeconds()));
        int fullSets = 0;
        double left = 0;
        std::string sets;
        for (const SetRule& r : allSets()) {
            int n = filled.at(r.set);
            fullSets += n >= r.count;
            char item[24];
            std::snprintf(item, sizeof item, " %d:%d", r.set, n);
            sets += item;
            if (n >= r.count) continue;
            auto a = acceptedThisRun.find(r.set);
            double rate = a == acceptedThisRun.end() ? 0 : a->second / secs;
            left = rate > 0 && left >= 0 ? std::max(left, (r.count - n) / rate) : -1;
        }
        std::string eta = left < 0 ? "unknown" : std::to_string(int(left / 60)) + " min";
        std::fprintf(stderr,
                     "games %lld | positions %lld (%.1f/s) | proofs %lld | sets full %d/21 | "
                     "time left %s |%s\n",
                     static_cast<long long>(s.games), static_cast<long long>(s.positions),
                     (s.positions - positionsAtStart) / secs, static_cast<long long>(s.proofs),
                     fullSets, eta.c_str(), sets.c_str());
    }

  private:
    void place(const Puzzle& p) {
        seen.insert(positionKey(p.fen));
        ++filled[p.set];
        Position pos;
        pos.setFen(p.fen);
        ++sides[p.set][pos.sideToMove()];
    }
    int64_t elapsedSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count();
    }

    Progress& progress;
    mutable std::mutex lock;
    std::map<int64_t, Outcome> pending;
    std::set<std::string> seen;
    std::map<int, int> filled, acceptedThisRun;
    std::map<int, int[2]> sides;
    int64_t nextGame = 0;
    const int64_t baseSeconds = progress.state().seconds;
    const Clock::time_point started = Clock::now();
};

bool startAnalyser(match::EngineProcess& engine, const std::string& command) {
    if (!engine.start(command)) return false;
    engine.send("uci");
    if (!engine.waitFor("uciok", kEngineStartMs)) return false;
    engine.send("setoption name Threads value 1");
    engine.send("setoption name Hash value 32");
    engine.send("setoption name MultiPV value 2");
    engine.send("isready");
    return engine.waitFor("readyok", kEngineStartMs);
}

// Searches from a cleared hash, so that a proof depends on the position alone.
bool prove(match::EngineProcess& engine, const std::string& fen, int64_t nodes, Analysis& out) {
    engine.send("ucinewgame");
    engine.send("isready");
    return engine.waitFor("readyok", kEngineStartMs) && analyse(engine, fen, nodes, out);
}

// Screens and proves the positions of one job; incomplete when stopped or the engine failed.
Outcome examine(match::EngineProcess& engine, const std::string& command,
                const std::vector<std::string>& fens, const Settings& settings, int64_t job) {
    Outcome o;
    for (const std::string& fen : fens) {
        if (gStop) return o;
        Position pos;
        if (!pos.setFen(fen)) continue;
        MoveList legal;
        generateLegal<GEN_ALL>(pos, legal);
        if (legal.size < 2) continue;
        if (!engine.alive() && !startAnalyser(engine, command)) return o;
        Analysis quick, full;
        if (!analyse(engine, fen, settings.screenNodes, quick)) {
            engine.stop();
            return o;
        }
        ++o.positions;
        if (!worthProving(quick)) continue;
        ++o.proofs;
        if (!prove(engine, fen, settings.proveNodes, full)) {
            engine.stop();
            return o;
        }
        std::vector<Move> line;
        if (!parseLine(pos, joinWords(full.best.pv), line)) continue;
        Themes themes = findThemes(pos, line);
        std::vector<int> sets = fittingSets(pos, full, themes);
        if (sets.empty()) continue;
        std::vector<std::string> words;
        for (Move m : line) words.push_back(moveToUci(m));
        Found f{{0, job, fen, joinWords(words), full.best.mate > 0 ? full.best.mate : 0,
                 full.stableDepth},
                sets,
                pos.sideToMove()};
        o.found.push_back(f);
    }
    o.complete = true;
    return o;
}

std::vector<std::string> readOpenings(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        Position pos;
        if (!line.empty() && line[0] != '#' && pos.setFen(line)) out.push_back(line);
    }
    return out;
}

}  // namespace

int runGenerator(const RunOptions& options, const Settings& fresh) {
    Progress progress(options.progressDir);
    std::string error;
    if (!progress.open(fresh, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const Settings settings = progress.settings();
    const std::vector<std::string> openings = readOpenings(options.openingsFile);
    if (openings.empty()) {
        std::fprintf(stderr, "no openings in %s\n", options.openingsFile.c_str());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGPIPE, SIG_IGN);
    Committer committer(progress);
    std::atomic<int64_t> nextJob{progress.state().games};
    std::atomic<bool> failed{false};
    const int64_t positionsAtStart = progress.state().positions;
    std::fprintf(stderr, "resuming at game %lld with %zu puzzles, seed %llu, %d workers\n",
                 static_cast<long long>(nextJob.load()), progress.puzzles().size(),
                 static_cast<unsigned long long>(settings.seed), options.threads);

    auto worker = [&]() {
        GamePlayers players(options.engines);
        match::EngineProcess analyser;
        while (!gStop && !failed && !committer.allFull()) {
            const int64_t job = nextJob++;
            std::mt19937_64 rng = jobRandom(settings.seed, job);
            std::vector<std::string> fens;
            bool endgames = job % settings.endgameEvery == settings.endgameEvery - 1;
            if (endgames && !committer.full(17))
                fens = loneKingPositions(rng, kLoneKingPerJob);
            else if (!endgames)
                fens = players.play(rng, openings, settings);
            Outcome o = examine(analyser, options.engines.stockfish, fens, settings, job);
            if (!o.complete && !gStop) {
                std::fprintf(stderr, "the analysing engine failed on job %lld\n",
                             static_cast<long long>(job));
                failed = true;
            }
            if (!committer.submit(job, std::move(o))) {
                std::fprintf(stderr, "cannot write to %s\n", options.progressDir.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < options.threads; ++i) threads.emplace_back(worker);
    const auto started = Clock::now();
    for (int tick = 0;; ++tick) {
        bool running = !gStop && !failed && !committer.allFull();
        if (options.minutes > 0 && Clock::now() - started >= std::chrono::minutes(options.minutes))
            gStop = true;
        if (!running || gStop) break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (tick % kStatusSeconds == kStatusSeconds - 1) committer.printStatus(positionsAtStart);
    }
    gStop = true;
    for (auto& t : threads) t.join();
    committer.printStatus(positionsAtStart);
    return failed ? 1 : 0;
}

}  // namespace puzzlegen
