// Legal move generation.
#pragma once

#include <atomic>

#include "chess/position.h"

namespace chess {

enum GenType { GEN_ALL, GEN_TACTICAL };

struct MoveList {
    Move moves[MAX_MOVES];
    int size = 0;
    void add(Move m) {
        assert(size < MAX_MOVES);
        moves[size++] = m;
    }
    const Move* begin() const { return moves; }
    const Move* end() const { return moves + size; }
    bool contains(Move m) const {
        for (int i = 0; i < size; ++i)
            if (moves[i] == m) return true;
        return false;
    }
};

// Every legal move (GEN_ALL), or only captures and queen promotions (GEN_TACTICAL);
// in check, GEN_TACTICAL still returns every evasion.
template <GenType type>
void generateLegal(const Position& pos, MoveList& list);

// Leaf count of the legal move tree; gives up early (returning a partial count) once stop is set.
uint64_t perft(Position& pos, int depth, const std::atomic<bool>* stop = nullptr);

}  // namespace chess
