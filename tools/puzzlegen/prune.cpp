/*
 * Judges the accepted puzzles of a progress folder again and rewrites puzzles.txt with those that
 * still hold. Worker threads draw indices from one shared counter, each with an engine process of
 * its own, and mark the result in a shared list of flags. Once they have joined, a single thread
 * drops near copies among the survivors, which needs the finished flags. The pruned list is
 * written only when no engine failed and the file still reads as it did before the judging.
 */
#include "tools/puzzlegen/prune.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "tools/puzzlegen/near_copies.h"
#include "tools/puzzlegen/progress.h"
#include "tools/puzzlegen/proof.h"
#include "tools/puzzlegen/sets.h"
#include "tools/puzzlegen/solution_line.h"

namespace puzzlegen {

namespace {

constexpr int kStatusSeconds = 10;

// The file as it stands, empty when it cannot be read.
std::string readWhole(const std::string& path) {
    return platform::readWholeFile(path, nullptr).value_or("");
}

// Of two kept puzzles near each other (near_copies.h), drops the one that teaches less: the
// shorter mate, else the one the other's line or first plies reach. Returns how many.
size_t dropNearCopies(const std::vector<Puzzle>& puzzles, std::vector<char>& kept) {
    // nearCopies sees only the kept puzzles, so its pairs count within that shorter list and index
    // leads back: with flags 1, 0, 1 it holds 0 and 2, and the pair (0, 1) means puzzles 0 and 2.
    std::vector<size_t> index;
    std::vector<puzzle::Line> lines;
    for (size_t i = 0; i < puzzles.size(); ++i) {
        if (!kept[i]) continue;
        index.push_back(i);
        lines.push_back(playedMoves(puzzles[i]));
    }
    size_t dropped = 0;
    for (auto [a, b] : nearCopies(lines)) {
        const Puzzle &from = puzzles[index[a]], &to = puzzles[index[b]];
        // A puzzle already dropped must not take another with it. This also passes over the second
        // listing of a pair found both ways.
        if (!kept[index[a]] || !kept[index[b]]) continue;
        // A mate in 5 outlasts a mate in 3, and a tactic, with mate 0, gives way to any mate. On
        // equal lengths the puzzle that was reached goes.
        const bool keepTo = to.mate > from.mate;
        const Puzzle& gone = keepTo ? from : to;
        const Puzzle& stays = keepTo ? to : from;
        kept[keepTo ? index[a] : index[b]] = 0;
        ++dropped;
        std::printf("set %d drops %s;%s (near set %d, %s)\n", gone.set, gone.fen.c_str(),
                    gone.solution.c_str(), stays.set, stays.fen.c_str());
    }
    return dropped;
}

}  // namespace

int prunePuzzles(const PruneOptions& options) {
    Progress progress(options.progressDir);
    std::string error;
    if (!progress.open(Settings{}, error, OpenFor::Reading)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string path = options.progressDir + "/puzzles.txt";
    // Taken after open, which rewrites the file itself, so that this rewrite does not count as a
    // change in the comparison at the end.
    const std::string before = readWhole(path);
    const std::vector<Puzzle>& puzzles = progress.puzzles();
    const ProofRules rules{options.rulesOnly ? 0 : progress.settings().confirmNodes, true};
    // char rather than bool: the workers write neighbouring elements at the same time, and
    // vector<bool> packs those into shared bytes.
    std::vector<char> kept(puzzles.size(), 0);
    std::atomic<size_t> next{0}, done{0}, dropped{0};
    std::atomic<bool> failed{false};
    std::mutex printing;
    auto worker = [&]() {
        match::EngineProcess engine;
        // The atomic increment hands each index to one worker. After a failure elsewhere, a worker
        // finishes the puzzle in hand and then stops.
        for (size_t i = next++; i < puzzles.size() && !failed; i = next++) {
            const Puzzle& p = puzzles[i];
            if (options.onlySet != 0 && p.set != options.onlySet) {
                // Puzzles of other sets are kept unjudged, but they still take part in the
                // near-copy pass and can be dropped there.
                kept[i] = 1;
                ++done;
                continue;
            }
            Judgement j = judgePuzzle(engine, options.stockfish, p, rules);
            if (j.engineFailed) {
                // done stays short of the total here, so the waiting loop ends through failed
                // instead.
                failed = true;
                return;
            }
            kept[i] = j.holds;
            dropped += !j.holds;
            {
                std::lock_guard<std::mutex> g(printing);
                std::printf("set %d %s %s;%s (%s)\n", p.set, j.holds ? "keeps" : "drops",
                            p.fen.c_str(), p.solution.c_str(), j.why.c_str());
                std::fflush(stdout);
            }
            ++done;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < options.threads; ++i) threads.emplace_back(worker);
    for (int tick = 1; done < puzzles.size() && !failed; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Ten ticks of 100 ms make a second, so a status line comes every 100 ticks, about 10
        // seconds apart.
        if (tick % (kStatusSeconds * 10) == 0)
            std::fprintf(stderr, "judged %zu of %zu, %zu dropped\n", done.load(), puzzles.size(),
                         dropped.load());
    }
    for (auto& t : threads) t.join();
    if (failed) {
        std::fprintf(stderr, "the engine %s does not answer; puzzles.txt is left as it was\n",
                     options.stockfish.c_str());
        return 1;
    }
    dropped += dropNearCopies(puzzles, kept);
    std::map<int, std::pair<int, int>> bySet;  // kept, dropped
    std::string text;
    for (size_t i = 0; i < puzzles.size(); ++i) {
        auto& [k, d] = bySet[puzzles[i].set];
        (kept[i] ? k : d) += 1;
        if (kept[i]) text += formatPuzzle(puzzles[i]) + "\n";
    }
    // Lines added during the judging are not in text, and writing it would lose them.
    if (readWhole(path) != before) {
        std::fprintf(stderr, "%s changed while it was judged (is a run going on?); not written\n",
                     path.c_str());
        return 1;
    }
    if (!platform::writeFileAtomically(path, text, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("set    kept  dropped\n");
    for (const puzzle::SetInfo& r : allSets()) {
        auto it = bySet.find(r.set);
        if (it != bySet.end())
            std::printf("%3d  %6d  %7d\n", r.set, it->second.first, it->second.second);
    }
    // The difference is right because a puzzle is counted as dropped at most once: the near-copy
    // pass skips those the judging refused.
    std::printf("%zu kept, %zu dropped\n", puzzles.size() - dropped.load(), dropped.load());
    return 0;
}

}  // namespace puzzlegen
