/*
 * Stores search results by position key in a table whose bucket count is a power of two, so that
 * masking the key gives the bucket. resize allocates the memory and clears it, store fills one of
 * a bucket's two entries and probe looks through both. The generation, stepped by four to leave
 * the bound bits free, tells entries of the current search from older ones, for replacement and
 * for hashfull.
 */
#include "uci/tt.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace eng {

void TranspositionTable::FreeDeleter::operator()(Bucket* p) const { std::free(p); }

void TranspositionTable::resize(size_t megabytes) {
    megabytes = std::clamp<size_t>(megabytes, 1, 4096);
    size_t n = 1;
    while (n * 2 * sizeof(Bucket) <= megabytes * 1024 * 1024) n *= 2;
    // Aligned to large pages: random probes then miss the address cache far less often.
    constexpr size_t pageSize = size_t(2) << 20;
    size_t bytes = 0;
    buckets.reset();
    // A device short of memory gets a smaller table rather than a dead engine.
    for (;;) {
        bytes = std::max(n * sizeof(Bucket), pageSize);
        buckets.reset(static_cast<Bucket*>(std::aligned_alloc(pageSize, bytes)));
        if (buckets) break;
        if (n == 1) throw std::bad_alloc();
        n /= 2;
    }
#ifdef MADV_HUGEPAGE
    madvise(buckets.get(), bytes, MADV_HUGEPAGE);
#endif
    count = n;
    mask = n - 1;
    clear();
}

void TranspositionTable::clear() {
    std::fill(buckets.get(), buckets.get() + count, Bucket{});
    generation = 0;
}

const TTEntry* TranspositionTable::probe(Key key) const {
    const Bucket& b = bucketFor(key);
    for (const TTEntry& e : b.entries)
        if (e.key == key && e.bound() != BOUND_NONE) return &e;
    return nullptr;
}

void TranspositionTable::store(Key key, Move move, int score, int eval, int depth, Bound bound) {
    Bucket& b = bucketFor(key);
    TTEntry* target = nullptr;
    for (TTEntry& e : b.entries)
        if (e.key == key) target = &e;
    if (!target) {
        // Replace the shallower entry, preferring one from an older search.
        auto worth = [this](const TTEntry& e) {
            // Each search of age costs two plies: depth 10 from three searches ago is worth 10 -
            // 12 / 2 = 4. Masking the difference keeps the age right when generation wraps from
            // 252 to 0.
            return e.depth - ((generation - (e.genBound & 0xFC)) & 0xFC) / 2;
        };
        target = worth(b.entries[0]) <= worth(b.entries[1]) ? &b.entries[0] : &b.entries[1];
    } else if (bound != BOUND_EXACT && depth + 2 < target->depth &&
               (target->genBound & 0xFC) == generation) {
        // A deeper result of this search survives a shallow bound: against a stored depth 10,
        // depth 7 is dropped and depth 8 is written.
        return;
    }
    // A store without a move keeps the one already known for this position, but not one left by
    // another position.
    if (move || target->key != key) target->move = move;
    target->key = key;
    target->score = int16_t(score);
    target->eval = int16_t(eval);
    target->depth = int8_t(std::clamp(depth, -1, 127));
    target->genBound = uint8_t(generation | bound);
}

int TranspositionTable::hashfull() const {
    int n = 0, total = 0;
    for (size_t i = 0; i < std::min<size_t>(500, count); ++i)
        for (const TTEntry& e : buckets[i].entries) {
            ++total;
            n += e.bound() != BOUND_NONE && (e.genBound & 0xFC) == generation;
        }
    return total ? n * 1000 / total : 0;
}

}  // namespace eng
