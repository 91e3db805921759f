// The basic endgame mates (K+Q, K+R, K+B+B against a lone king), made and proven by the exact
// tables rather than by a budgeted search, whose mate lengths and unique keys in these
// endings are not to be trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "chess/position.h"
#include "tools/puzzlegen/committer.h"
#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

constexpr int kBasicEndgameSet = 17;

// The puzzle of a basic endgame position, position `index` of a job, when the table proves
// one: the side to move mates in N, exactly one first move mates that fast, and the fifty-move
// rule cannot come first. Its solution plays the fastest mate against the longest resistance
// and ends in a mate by the rules; its stable depth is 0.
std::optional<Found> tablePuzzle(const chess::Position& pos, int64_t job, int index);

// What the table finds wrong with a stored puzzle, empty when it proves it: mate in exactly
// p.mate, its first move the only one that fast, and every move of its solution as fast (or,
// for the lone king, as slow) as the table allows, ending in mate. A position the tables do
// not hold is wrong too.
std::string tableFault(const Puzzle& p);
inline bool tableProves(const Puzzle& p) { return tableFault(p).empty(); }

// The legal moves of a basic endgame position that keep to the table's best play (one ply
// nearer the mate), in the order of the move generator; none in a draw or a position of no
// table.
std::vector<chess::Move> tableBestMoves(chess::Position& pos);

// The candidates of an endgame job: random positions of the three endings with mate lengths
// spread from one move to fifteen, each with a unique key. The generator's state fixes them.
Outcome basicEndgameJob(std::mt19937_64& rng, int64_t job);

}  // namespace puzzlegen
