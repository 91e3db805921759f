#include "tools/puzzlegen/generator.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "chess/movegen.h"
#include "tools/puzzlegen/analysis.h"
#include "tools/puzzlegen/classify.h"
#include "tools/puzzlegen/committer.h"
#include "tools/puzzlegen/endgame_puzzles.h"
#include "tools/puzzlegen/endgame_table.h"
#include "tools/puzzlegen/sets.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStatusSeconds = 15;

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

// Screens and proves the positions of one job; incomplete when stopped or the engine failed.
Outcome examine(match::EngineProcess& engine, const std::string& command,
                const std::vector<std::string>& fens, const Settings& settings, int64_t job) {
    Outcome o;
    // Each job starts from a cleared hash, so that its screening does not depend on which
    // jobs the worker happened to run before.
    if (!(engine.alive() || startAnalyser(engine, command)) || !clearHash(engine)) return o;
    for (int index = 0; index < int(fens.size()); ++index) {
        const std::string& fen = fens[index];
        if (gStop) return o;
        Position pos;
        if (!pos.setFen(fen)) continue;
        MoveList legal;
        generateLegal<GEN_ALL>(pos, legal);
        if (legal.size < 2) continue;
        if (isBasicEndgame(pos)) {  // the tables know these exactly
            ++o.positions;
            if (std::optional<Found> f = tablePuzzle(pos, job, index)) o.found.push_back(*f);
            continue;
        }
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
                pos.sideToMove(),
                index};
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
    std::fprintf(stderr, "starting at job %lld with %zu puzzles, seed %llu, %d workers\n",
                 static_cast<long long>(nextJob.load()), progress.puzzles().size(),
                 static_cast<unsigned long long>(settings.seed), options.threads);

    auto worker = [&]() {
        GamePlayers players(options.engines);
        match::EngineProcess analyser;
        while (!gStop && !failed && !committer.allFull()) {
            const int64_t job = nextJob++;
            std::mt19937_64 rng = jobRandom(settings.seed, job);
            bool endgames = job % settings.endgameEvery == settings.endgameEvery - 1;
            Outcome o;
            if (endgames)
                o = basicEndgameJob(rng, job);
            else
                o = examine(analyser, options.engines.stockfish,
                            players.play(rng, openings, settings), settings, job);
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
        if (tick % kStatusSeconds == kStatusSeconds - 1)
            std::fprintf(stderr, "%s\n", committer.status(positionsAtStart).c_str());
    }
    gStop = true;
    for (auto& t : threads) t.join();
    std::fprintf(stderr, "%s\n", committer.status(positionsAtStart).c_str());
    return failed ? 1 : 0;
}

}  // namespace puzzlegen
