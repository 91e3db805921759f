// How a puzzle is proven before the generator accepts it, and again when it is checked:
//   - a basic endgame mate (set 17) by its exact endgame table;
//   - a mate of up to kExactMateMoves moves by the exact mate search alone: the solution's
//     first move is the only one that mates in that many moves, and none mates sooner;
//   - a longer mate: the exact search shows no mate within kExactMateMoves and that the first
//     move mates in exactly N against every defence (a search that gives up rejects it); an
//     engine search of the other first moves alone confirms that none mates as fast;
//   - a tactic: a deeper engine search keeps the solution's first move and the set's gap.
// Before any of these, by the rules and the exact search alone: the line still shows what the
// set promises; a mate's solver is less than a rook ahead; a tactic's key is no plain
// recapture; a fork or skewer has no mate in three; a knight, pawn or back-rank mate keeps
// its pattern against every defence that lasts as long as the best.
#pragma once

#include <cstdint>
#include <string>

#include "chess/position.h"
#include "tools/match/process.h"
#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

constexpr int kExactMateMoves = 5;
// The exact search's budget for one puzzle: a mate in 5 takes about a million nodes.
constexpr int64_t kMateProofNodes = 20000000;

// The side to move stands a rook or more ahead: a mate of its was won without it.
bool mateAlreadyWon(const chess::Position& pos);

struct ProofRules {
    // The engine's search, where one is needed; 0 leaves that part undecided, taken as holding.
    int64_t engineNodes = 0;
    bool margins = true;  // raise a tactic's thresholds (acceptance), or not (the deeper check)
};

struct Judgement {
    bool holds = false;
    bool engineFailed = false;  // the engine did not answer: nothing is decided
    bool exact = false;         // decided by the exact search alone
    std::string why;            // what failed, or how it held
};

// Judges p (its set, position, solution and mate length). engine is an analyser started by
// startAnalyser, or not yet started: it is started the first time a search needs it.
Judgement judgePuzzle(match::EngineProcess& engine, const std::string& engineCommand,
                      const Puzzle& p, const ProofRules& rules);

}  // namespace puzzlegen
