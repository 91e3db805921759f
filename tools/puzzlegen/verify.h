// The deeper check of generated puzzles: a random sample of every set proven again, the
// mates by the exact mate search where it reaches, the rest by the strong engine with a
// larger budget than the generator's.
#pragma once

#include <cstdint>
#include <string>

namespace puzzlegen {

struct VerifyOptions {
    std::string progressDir, stockfish;
    int perSet = 50;
    int64_t nodes = 4000000;
    int threads = 1;
    uint64_t seed = 1;
};

// Prints each puzzle that fails and, for each set, how many sampled puzzles still hold and
// how many of those the exact search decided alone; returns the exit status (1 when
// a mate puzzle fails or fewer than 98 % of a set's tactics hold).
int verifySample(const VerifyOptions& options);

}  // namespace puzzlegen
