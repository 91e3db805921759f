// The generation run: workers play games and prove their positions in parallel, and the
// results are committed to the progress folder game by game, in game order, so that a
// stopped run resumes where it stopped and the same seed gives the same puzzles.
#pragma once

#include <string>

#include "tools/puzzlegen/progress.h"
#include "tools/puzzlegen/sources.h"

namespace puzzlegen {

struct RunOptions {
    std::string progressDir;
    std::string openingsFile;
    Engines engines;
    int threads = 1;
    int minutes = 0;  // stop by itself after this long; 0 runs until every set is full
};

// Runs until every set is full, the time is up or SIGINT/SIGTERM arrives; a game under way
// then is dropped and played again by the next run. Returns the exit status.
int runGenerator(const RunOptions& options, const Settings& fresh);

}  // namespace puzzlegen
