#include "tools/puzzlegen/near_copies.h"

#include <algorithm>
#include <unordered_map>

#include "chess/movegen.h"
#include "chess/position.h"

namespace puzzlegen {

using namespace chess;

namespace {

// A ply changes the occupancy of at most four squares (castling); two plies, of eight.
constexpr int kPliesChangeSquares = 8;

// Calls fn(key) for the positions of the line after its position.
template <class F>
void forEachLinePosition(const puzzle::Line& line, F fn) {
    Position pos;
    if (!pos.setFen(line.fen)) return;
    for (const puzzle::Step& step : line.steps) {
        const Move m = pos.parseMove(step.move);
        if (m == MOVE_NONE) break;
        pos.makeMove(m);
        fn(pos.key());
    }
}

// Calls fn(key) for every position near the line's own, the puzzles near it: those of its
// line, then every position one or two plies from its own; nothing for a position the rules
// refuse.
template <class F>
void forEachNearPosition(const puzzle::Line& line, F fn) {
    Position start;
    if (!start.setFen(line.fen)) return;
    forEachLinePosition(line, fn);
    MoveList first;
    generateLegal<GEN_ALL>(start, first);
    for (Move m : first) {
        start.makeMove(m);
        fn(start.key());
        MoveList second;
        generateLegal<GEN_ALL>(start, second);
        for (Move r : second) {
            start.makeMove(r);
            fn(start.key());
            start.unmakeMove(r);
        }
        start.unmakeMove(m);
    }
}

bool keyOf(const puzzle::Line& line, Key& key) {
    Position pos;
    if (!pos.setFen(line.fen)) return false;
    key = pos.key();
    return true;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> nearCopies(const std::vector<puzzle::Line>& puzzles) {
    std::unordered_multimap<Key, size_t> byPosition;
    for (size_t i = 0; i < puzzles.size(); ++i)
        if (Key key; keyOf(puzzles[i], key)) byPosition.emplace(key, i);
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t a = 0; a < puzzles.size(); ++a) {
        std::vector<size_t> near;
        forEachNearPosition(puzzles[a], [&](Key key) {
            auto [from, to] = byPosition.equal_range(key);
            for (auto it = from; it != to; ++it)
                if (it->second != a) near.push_back(it->second);
        });
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (size_t b : near) out.emplace_back(a, b);
    }
    return out;
}

void NearCopyIndex::add(const puzzle::Line& line) {
    Position pos;
    if (!pos.setFen(line.fen)) return;
    starts.insert(pos.key());
    added.push_back({pos.pieces(), line});
    forEachLinePosition(line, [&](Key k) { onLines.insert(k); });
}

bool NearCopyIndex::nearAny(const puzzle::Line& line) const {
    Position pos;
    if (!pos.setFen(line.fen)) return false;
    const Key key = pos.key();
    if (onLines.count(key)) return true;
    bool near = false;
    forEachNearPosition(line, [&](Key k) { near = near || starts.count(k); });
    for (size_t i = 0; i < added.size() && !near; ++i) {
        const Added& a = added[i];
        if (popcount(a.occupied ^ pos.pieces()) > kPliesChangeSquares) continue;
        forEachNearPosition(a.line, [&](Key k) { near = near || k == key; });
    }
    return near;
}

}  // namespace puzzlegen
