#include "tools/puzzlegen/near_copies.h"

#include <algorithm>
#include <unordered_map>

#include "chess/movegen.h"
#include "chess/position.h"

namespace puzzlegen {

using namespace chess;

namespace {

// Calls fn(key) for the positions of the line after its position, then for every position
// up to `plies` (1 or 2) from its own; nothing for a position the rules refuse.
template <class F>
void forEachNearPosition(const puzzle::Line& line, int plies, F fn) {
    Position start;
    if (!start.setFen(line.fen)) return;
    Position pos = start;
    for (const puzzle::Step& step : line.steps) {
        const Move m = pos.parseMove(step.move);
        if (m == MOVE_NONE) break;
        pos.makeMove(m);
        fn(pos.key());
    }
    MoveList first;
    generateLegal<GEN_ALL>(start, first);
    for (Move m : first) {
        start.makeMove(m);
        fn(start.key());
        if (plies > 1) {
            MoveList second;
            generateLegal<GEN_ALL>(start, second);
            for (Move r : second) {
                start.makeMove(r);
                fn(start.key());
                start.unmakeMove(r);
            }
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
        forEachNearPosition(puzzles[a], 2, [&](Key key) {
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
    Key key;
    if (!keyOf(line, key)) return;
    starts.insert(key);
    forEachNearPosition(line, 1, [&](Key k) { around.insert(k); });
}

bool NearCopyIndex::nearAny(const puzzle::Line& line) const {
    Key key;
    if (!keyOf(line, key)) return false;
    if (around.count(key)) return true;
    bool near = false;
    forEachNearPosition(line, 2, [&](Key k) { near = near || starts.count(k); });
    return near;
}

}  // namespace puzzlegen
