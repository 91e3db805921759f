// An exact mate search on the rules alone: whether the side to move forces mate within n
// moves (its n-th move mates at the latest, whatever the defence), by an AND/OR search over
// every legal move. A budget of nodes bounds the work: once spent, the answer is Unknown,
// never a guess. The fifty-move rule and repetitions are not counted as escapes.
#pragma once

#include <cstdint>
#include <vector>

#include "chess/position.h"

namespace puzzlegen {

enum class Verdict { Yes, No, Unknown };

// One search with its own table of proven positions and one node budget for every question
// put to it; not thread-safe (one prover a thread).
class MateProver {
  public:
    explicit MateProver(int64_t nodeBudget);

    // The side to move forces mate within n moves.
    Verdict matesWithin(chess::Position& pos, int n);
    // The legal move m forces mate within n moves (n >= 1).
    Verdict moveMatesWithin(chess::Position& pos, chess::Move m, int n);

    int64_t nodes() const { return nodes_; }

  private:
    struct Entry {
        chess::Key key = 0;
        int8_t mateWithin = 0;  // proven mate within this many moves; 0 when none
        int8_t noMateUpTo = 0;  // proven no mate within this many moves
    };
    Verdict attack(chess::Position& pos, int n, int ply);
    Verdict defend(chess::Position& pos, int n, int ply);
    Entry& slot(chess::Key key);

    int64_t budget, nodes_ = 0;
    std::vector<Entry> table;
    std::vector<chess::Move> killers;  // by ply: the defence that last refuted an attack
};

struct MateSearch {
    Verdict found = Verdict::Unknown;  // Yes: mate in `moves`; No: no mate within the limit
    int moves = 0;
    std::vector<chess::Move> keys;  // the first moves that mate in `moves`, at most two
    int64_t nodes = 0;
};

// The shortest forced mate of the side to move up to maxMoves, with its first moves: a
// unique key shows as exactly one move in keys.
MateSearch shortestMate(const chess::Position& pos, int maxMoves, int64_t nodeBudget);

// The line of a key that mates in n: the key, then at every move the defence that holds out
// longest and the attacker's move that mates fastest after it (the first such in the order
// the moves are generated), down to the mate. Empty when the key does not mate within n or
// the budget runs out.
std::vector<chess::Move> mateLine(const chess::Position& pos, chess::Move key, int n,
                                  int64_t nodeBudget);

}  // namespace puzzlegen
