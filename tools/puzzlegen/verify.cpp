/*
 * Draws a random sample from the stored puzzles of each set, judges every sampled puzzle again on
 * several threads, and turns the counts into a table and an exit status. The sample is complete
 * before the threads start and is not changed afterwards, so they read it without a lock. An
 * atomic index hands out the work, while the tallies and the lines about failures go through one
 * mutex. The table is built after the threads are joined.
 */
#include "tools/puzzlegen/verify.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tools/puzzlegen/endgame_puzzles.h"
#include "tools/puzzlegen/progress.h"
#include "tools/puzzlegen/proof.h"
#include "tools/puzzlegen/sets.h"

namespace puzzlegen {

namespace {

// The share of a set's sampled tactics that must hold.
constexpr double kTacticsTarget = 0.98;

struct Tally {
    int checked = 0, held = 0, exact = 0;
};

}  // namespace

int verifySample(const VerifyOptions& options) {
    Progress progress(options.progressDir);
    std::string error;
    if (!progress.open(Settings{}, error, OpenFor::Reading)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::map<int, std::vector<Puzzle>> bySet;
    for (const Puzzle& p : progress.puzzles()) bySet[p.set].push_back(p);
    std::vector<Puzzle> sample;
    // One generator runs through the sets in ascending order, so the same seed and the same stored
    // puzzles give the same sample. A set that changes size also shifts the draws of the sets
    // after it.
    std::mt19937_64 rng(options.seed);
    for (auto& [set, puzzles] : bySet) {
        std::shuffle(puzzles.begin(), puzzles.end(), rng);
        // The endgame table judges every basic endgame puzzle, exactly and at once.
        const size_t taken = set == kBasicEndgameSet ? puzzles.size() : size_t(options.perSet);
        // The smaller count keeps the end iterator in range: a set of 30 puzzles with perSet at 50
        // gives all 30.
        sample.insert(sample.end(), puzzles.begin(),
                      puzzles.begin() + std::min(puzzles.size(), taken));
    }
    std::mutex lock;
    std::map<int, Tally> tally;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const ProofRules rules{options.nodes, false};
    auto worker = [&]() {
        match::EngineProcess engine;
        // Each index goes to one worker. A failure elsewhere is noticed before the next puzzle,
        // not in the middle of one.
        for (size_t i = next++; i < sample.size() && !failed; i = next++) {
            const Puzzle& p = sample[i];
            Judgement j = judgePuzzle(engine, options.stockfish, p, rules);
            if (j.engineFailed) {
                // An engine that fails says nothing about the puzzle, so nothing is tallied and
                // the whole run ends without a table.
                failed = true;
                return;
            }
            std::lock_guard<std::mutex> g(lock);
            Tally& t = tally[p.set];
            ++t.checked;
            t.held += j.holds;
            t.exact += j.exact;
            if (!j.holds)
                std::printf("set %d does not hold: %s;%s (%s)\n", p.set, p.fen.c_str(),
                            p.solution.c_str(), j.why.c_str());
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < options.threads; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (failed) {
        std::fprintf(stderr, "the engine %s does not answer\n", options.stockfish.c_str());
        return 1;
    }
    bool met = true;
    std::printf("set  kind    held/sampled  share   exact  (engine at %lld nodes)\n",
                static_cast<long long>(options.nodes));
    for (const puzzle::SetInfo& r : allSets()) {
        const Tally& t = tally[r.set];
        if (!t.checked) continue;
        double share = double(t.held) / t.checked;
        bool mates = !bySet[r.set].empty() && bySet[r.set][0].mate > 0;
        // Of 50 sampled tactics 49 must hold (0.98), and 48 (0.96) miss the target. A mate set may
        // not lose one.
        met &= mates ? t.held == t.checked : share >= kTacticsTarget;
        std::printf("%3d  %-6s  %5d/%-6d  %5.1f%%  %5d\n", r.set, mates ? "mate" : "tactic", t.held,
                    t.checked, share * 100, t.exact);
    }
    return met ? 0 : 1;
}

}  // namespace puzzlegen
