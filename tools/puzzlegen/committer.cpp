/*
 * Takes the outcomes of jobs in whatever order they arrive and commits them strictly by job
 * number, so the same outcomes fill the sets the same way whatever the timing. submit parks an
 * outcome until its turn, then picks a set for each puzzle and hands the result to Progress. One
 * mutex guards the tallies, which the constructor rebuilds from the stored puzzles through the
 * same place that submit uses.
 */
#include "tools/puzzlegen/committer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "chess/position.h"
#include "tools/puzzlegen/sets.h"
#include "tools/puzzlegen/solution_line.h"

namespace puzzlegen {

// For 100 puzzles this gives 50 + 5 = 55, so a full set has at least 45 of the other side, above
// the share checkSets demands. The two caps together never fall short of count, so they cannot
// keep a set from filling.
int sideCap(int count) { return (count + 1) / 2 + count / 20; }

Committer::Committer(Progress& folder)
    : progress(folder),
      nextJob(folder.state().games),
      baseSeconds(folder.state().seconds),
      started(std::chrono::steady_clock::now()) {
    // Every set needs an entry, even an empty one, because allFull and status read filled with
    // at(), which throws on a missing key.
    for (const puzzle::SetInfo& r : allSets()) filled[r.set] = 0;
    for (const Puzzle& p : progress.puzzles()) place(p);
}

bool Committer::submit(int64_t job, Outcome outcome) {
    std::lock_guard<std::mutex> g(lock);
    pending[job] = std::move(outcome);
    // With nextJob at 5, job 6 waits here until job 5 is complete, and then one call commits both.
    // An incomplete outcome holds back all later jobs until it is submitted again as complete.
    for (auto it = pending.find(nextJob); it != pending.end() && it->second.complete;
         it = pending.find(nextJob)) {
        std::vector<Puzzle> added;
        std::set<int> setsTaken;  // a game, with its branches, gives each set one puzzle
        for (Found& f : it->second.found) {
            if (seen.count(positionKey(f.puzzle.fen))) continue;
            // The set least filled for its size takes it, so that a puzzle of two themes goes
            // where puzzles are scarcer; ties keep the order of the classification.
            std::stable_sort(f.sets.begin(), f.sets.end(),
                             [&](int a, int b) { return share(a) < share(b); });
            for (int set : f.sets) {
                const int count = puzzle::setCount(set);
                if (filled[set] >= count || sides[set][f.side] >= sideCap(count) ||
                    setsTaken.count(set))
                    continue;
                Puzzle p = f.puzzle;
                p.set = set;
                // Leaves the set loop altogether, since a near-copy is unwanted in any set.
                if (nearCopies.nearAny(playedMoves(p))) break;  // one placed shows its answer
                setsTaken.insert(set);
                // Placing at once lets the next candidate of the same game be tested against this
                // one.
                place(p);
                added.push_back(p);
                ++acceptedThisRun[set];
                break;
            }
        }
        State s = progress.state();
        ++s.games;
        s.positions += it->second.positions;
        s.proofs += it->second.proofs;
        // Computed afresh from the total at start; adding the elapsed time to s.seconds at each
        // commit would count it repeatedly.
        s.seconds = baseSeconds + elapsedSeconds();
        pending.erase(it);
        ++nextJob;
        if (!progress.commit(added, s)) return false;
        committed.notify_all();
    }
    return true;
}

bool Committer::committedBefore(int64_t job, std::chrono::milliseconds wait) const {
    std::unique_lock<std::mutex> g(lock);
    // False means the wait ran out with an earlier job still uncommitted.
    return committed.wait_for(g, wait, [&] { return nextJob >= job; });
}

std::set<int> Committer::filledBefore(int64_t job) const {
    std::lock_guard<std::mutex> g(lock);
    std::set<int> out;
    // Once committedBefore(job) is true this answer no longer changes, because later commits carry
    // higher job numbers.
    for (const auto& [set, by] : filledByJob)
        if (by < job) out.insert(set);
    return out;
}

bool Committer::placedBefore(const std::string& key, int64_t job) const {
    std::lock_guard<std::mutex> g(lock);
    auto it = seen.find(key);
    return it != seen.end() && it->second < job;
}

bool Committer::full(int set) const {
    std::lock_guard<std::mutex> g(lock);
    auto it = filled.find(set);
    // A set without an entry counts as full.
    return it == filled.end() || it->second >= puzzle::setCount(set);
}

bool Committer::allFull() const {
    std::lock_guard<std::mutex> g(lock);
    for (const puzzle::SetInfo& r : allSets())
        if (filled.at(r.set) < r.count) return false;
    return true;
}

std::string Committer::status(int64_t positionsAtStart) const {
    std::lock_guard<std::mutex> g(lock);
    const State& s = progress.state();
    const double secs = std::max<double>(1, elapsedSeconds());
    int fullSets = 0;
    double left = 0;  // seconds until the slowest set is full; negative when unknown
    std::string sets;
    for (const puzzle::SetInfo& r : allSets()) {
        int n = filled.at(r.set);
        fullSets += n >= r.count;
        char item[24];
        std::snprintf(item, sizeof item, " %d:%d", r.set, n);
        sets += item;
        if (n >= r.count) continue;
        auto a = acceptedThisRun.find(r.set);
        double rate = a == acceptedThisRun.end() ? 0 : a->second / secs;
        // One unfinished set with nothing accepted in this run makes the estimate unknown, and the
        // test on left keeps it so for the sets after it. With 40 puzzles short and 20 accepted in
        // 600 seconds, the estimate is 1200 seconds.
        left = rate > 0 && left >= 0 ? std::max(left, (r.count - n) / rate) : -1;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "games %lld | positions %lld (%.1f/s) | proofs %lld | sets full %d/%zu | "
                  "time left %s |",
                  static_cast<long long>(s.games), static_cast<long long>(s.positions),
                  (s.positions - positionsAtStart) / secs, static_cast<long long>(s.proofs),
                  fullSets, allSets().size(),
                  left < 0 ? "unknown" : (std::to_string(int(left / 60)) + " min").c_str());
    return line + sets;
}

double Committer::share(int set) const {
    auto it = filled.find(set);
    // Runs with the lock held by submit. A set at 30 of 100 gives 0.3 and goes before one at 10 of
    // 20; an unknown set ranks with the full ones.
    return it != filled.end() ? double(it->second) / puzzle::setCount(set) : 1.0;
}

void Committer::place(const Puzzle& p) {
    seen.emplace(positionKey(p.fen), p.game);
    nearCopies.add(playedMoves(p));
    // The equality holds just once per set, at the puzzle that fills it, so the recorded job is
    // not overwritten later.
    if (++filled[p.set] == puzzle::setCount(p.set)) filledByJob[p.set] = p.game;
    // A position the rules refuse has no side; the checks of the sets report it.
    if (chess::Position pos; pos.setFen(p.fen)) ++sides[p.set][pos.sideToMove()];
}

int64_t Committer::elapsedSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                            started)
        .count();
}

}  // namespace puzzlegen
