#include "puzzles/progress.h"

#include <algorithm>

#include "app/prefs.h"
#include "platform/log.h"
#include "puzzles/puzzle_sets.h"

namespace puzzle {

namespace {

int markCount(int set, int puzzles) {
    int marks = 0;
    for (int n = 1; n <= puzzles; ++n) marks += isDone(n, set);
    return marks;
}

}  // namespace

bool markDone(int puzzle, int set, bool afterAWrongTry) {
    const int puzzles = setCount(set);
    if (puzzle < 1 || puzzle > puzzles) {
        platform::log("puzzle %d is not in set %d of %d puzzles: not marked", puzzle, set, puzzles);
        return false;
    }
    if (isDone(puzzle, set)) {
        // Solved at the first try at last: the mark of the wrong try goes.
        if (!afterAWrongTry && isRetried(puzzle, set)) {
            prefs::setPuzzleRetried(puzzle, set, false);
            prefs::flush();
        }
        return false;
    }
    // Read before the mark, so that the new mark is not in the recount it may take.
    const int count = doneCount(set);
    prefs::setPuzzleFinished(puzzle, set, true);
    if (afterAWrongTry) prefs::setPuzzleRetried(puzzle, set, true);
    prefs::setPuzzlesDone(set, std::min(count + 1, puzzles));
    prefs::flush();
    return true;
}

void markMissed(int puzzle, int set) {
    if (puzzle < 1 || puzzle > setCount(set) || isDone(puzzle, set) || isRetried(puzzle, set))
        return;
    prefs::setPuzzleRetried(puzzle, set, true);
    prefs::flush();
}

bool isDone(int puzzle, int set) { return prefs::puzzleFinished(puzzle, set); }
bool isRetried(int puzzle, int set) { return prefs::puzzleRetried(puzzle, set); }

int doneCount(int set) {
    const int puzzles = setCount(set);
    const int stored = prefs::puzzlesDone(set);
    // A full count needs no recount; any other is checked against the marks.
    int count = std::clamp(stored, 0, puzzles);
    if (count < puzzles) count = std::max(count, markCount(set, puzzles));
    if (count != stored) platform::log("set %d: %d done stored, read as %d", set, stored, count);
    return count;
}

}  // namespace puzzle
