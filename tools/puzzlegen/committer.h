// Places what the workers found into the sets and commits it to the progress folder, job by
// job in job order, whatever order the workers finish in. Thread-safe.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "chess/types.h"
#include "tools/puzzlegen/near_copies.h"
#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

// A proven position, before the committer chooses its set.
struct Found {
    Puzzle puzzle;          // puzzle.set is filled in when placed
    std::vector<int> sets;  // the sets it fits, the one to try first
    chess::Color side;
    int index;            // position in its job, in game order
    bool branch = false;  // reached by a runner-up move off the game at index
};

struct Outcome {
    bool complete = false;  // an incomplete job (stopped, engine failure) is never committed
    int64_t positions = 0, proofs = 0;
    std::vector<Found> found;
};

class Committer {
  public:
    // progress must outlive the committer.
    explicit Committer(Progress& progress);

    // Takes the outcome of a job and commits every complete job next in line. A position is
    // placed in the least filled of its sets with room for its side to move, unless it is
    // already in a set or near a puzzle placed (NearCopyIndex); a game, with its branches,
    // gives each set one puzzle.
    // False on a write error.
    bool submit(int64_t job, Outcome outcome);

    bool full(int set) const;
    bool allFull() const;
    // Waits up to `wait` for every job before `job` to be committed; true once they are.
    bool committedBefore(int64_t job, std::chrono::milliseconds wait) const;
    // The sets the jobs before `job` filled: the same in every run once they are committed.
    std::set<int> filledBefore(int64_t job) const;
    // Whether a puzzle of a job before `job` stands on the position (positionKey): the same
    // answer in every run once they are committed.
    bool placedBefore(const std::string& key, int64_t job) const;
    // One line: games, positions per second, sets full, time left, each set's fill.
    std::string status(int64_t positionsAtStart) const;

  private:
    void place(const Puzzle& p);
    double share(int set) const;  // the part of the set filled
    int64_t elapsedSeconds() const;

    Progress& progress;
    mutable std::mutex lock;
    std::map<int64_t, Outcome> pending;
    std::map<std::string, int64_t> seen;  // position -> the job of its puzzle
    NearCopyIndex nearCopies;
    mutable std::condition_variable committed;
    std::map<int, int> filled, acceptedThisRun;
    std::map<int, int64_t> filledByJob;  // set -> the job whose puzzle filled it
    std::map<int, std::array<int, 2>> sides;
    int64_t nextJob = 0;
    int64_t baseSeconds = 0;
    std::chrono::steady_clock::time_point started;
};

// How many puzzles of one side to move a set of `count` takes: about half, with some slack.
int sideCap(int count);

}  // namespace puzzlegen
