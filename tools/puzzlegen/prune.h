// Proves every committed puzzle of a progress folder again, by the rules the generator now
// accepts with, drops the lesser of every two near each other (near_copies.h), and rewrites
// puzzles.txt without those. Meant for a folder no run
// is writing to: it refuses to write when puzzles.txt changed while it worked.
#pragma once

#include <string>

namespace puzzlegen {

struct PruneOptions {
    std::string progressDir, stockfish;
    int threads = 1;
    // Judge only what needs no engine search (the theme rules, the exact mate proofs, the
    // tables); what only the engine could decide is kept.
    bool rulesOnly = false;
    int onlySet = 0;  // judge this set's puzzles alone and keep the others; 0 for every set
};

// Prints each puzzle kept or dropped with how it was judged, a progress line now and then, and each
// set's kept and dropped counts; replaces puzzles.txt atomically. Returns the exit status (nothing
// is written when the engine fails).
int prunePuzzles(const PruneOptions& options);

}  // namespace puzzlegen
