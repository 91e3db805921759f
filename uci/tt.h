// Transposition table: buckets of two entries, replaced by depth and age.
#pragma once

#include <cstddef>
#include <memory>

#include "chess/types.h"
#include "uci/score.h"

namespace eng {

using namespace chess;

enum Bound : uint8_t { BOUND_NONE = 0, BOUND_UPPER = 1, BOUND_LOWER = 2, BOUND_EXACT = 3 };

struct TTEntry {
    Key key;
    Move move;
    int16_t score;
    int16_t eval;
    int8_t depth;
    uint8_t genBound;  // generation in the upper six bits, bound in the lower two
    Bound bound() const { return Bound(genBound & 3); }
};

class TranspositionTable {
  public:
    explicit TranspositionTable(size_t megabytes = 32) { resize(megabytes); }
    void resize(size_t megabytes);
    void clear();
    void newSearch() { generation = uint8_t(generation + 4); }
    // Null when the position is not stored.
    const TTEntry* probe(Key key) const;
    // Starts loading the bucket of a position that is about to be probed.
    void prefetch(Key key) const { __builtin_prefetch(&buckets[key & mask]); }
    void store(Key key, Move move, int score, int eval, int depth, Bound bound);
    // Permille of a sample of entries written in the current search.
    int hashfull() const;

  private:
    struct Bucket {
        TTEntry entries[2];
    };
    struct FreeDeleter {
        void operator()(Bucket* p) const;
    };
    Bucket& bucketFor(Key key) { return buckets[key & mask]; }
    const Bucket& bucketFor(Key key) const { return buckets[key & mask]; }
    std::unique_ptr<Bucket[], FreeDeleter> buckets;
    size_t count = 0, mask = 0;
    uint8_t generation = 0;
};

// Mate scores are stored relative to the node, not to the root.
inline int scoreToTT(int s, int ply) {
    return s >= VALUE_MATE_IN_MAX ? s + ply : s <= -VALUE_MATE_IN_MAX ? s - ply : s;
}
inline int scoreFromTT(int s, int ply) {
    return s >= VALUE_MATE_IN_MAX ? s - ply : s <= -VALUE_MATE_IN_MAX ? s + ply : s;
}

}  // namespace eng
