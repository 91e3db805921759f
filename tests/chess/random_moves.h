// Random legal moves, for tests that walk the positions of many games.
#pragma once

#include <random>

#include "chess/movegen.h"

namespace chess {

// Plays a random legal move and returns it; MOVE_NONE, playing nothing, when the game is over.
inline Move playRandomMove(Position& pos, std::mt19937& rng) {
    MoveList list;
    generateLegal<GEN_ALL>(pos, list);
    if (!list.size) return MOVE_NONE;
    Move m = list.moves[rng() % list.size];
    pos.makeMove(m);
    return m;
}

}  // namespace chess
