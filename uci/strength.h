// Playing below full strength, at a rating between MIN_ELO and MAX_ELO.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "uci/search.h"

namespace eng {

// How far a rating lets the engine look and how freely it strays from the best move it sees.
// Like a player, it reads further when a capture or check is on the board and misses more of
// what a quiet position hides.
struct StrengthLevel {
    int depth;           // of each candidate's search in a quiet position
    int tacticsDepth;    // of each candidate's search with a capture or check on the board
    uint64_t nodes;      // at most, for each candidate's search
    uint64_t moveNodes;  // at most, for all the candidates' searches of a move together
    int candidates;      // the best root moves scored
    double temperature;  // of the softmax over their scores, in centipawns
};

class Strength {
  public:
    static constexpr int MIN_ELO = 600, MAX_ELO = 2400, DEFAULT_ELO = 1500;

    static StrengthLevel level(int elo);
    // The side to move is in check or has a capture or promotion that does not lose material
    // by exchange.
    static bool tacticsOnBoard(const Position& pos);
    // The index drawn from a softmax over scores (best first), for random in [0, 1).
    static int pick(const std::vector<int>& scores, double temperature, double random);

    bool limited = false;
    int elo = DEFAULT_ELO;
    void seed(uint64_t s) { rng.seed(s); }

    // Scores the best few root moves with a search the rating allows and draws one of them,
    // so that the mistakes are the ones that search cannot see. The limits of "go" still hold.
    SearchResult search(Searcher& searcher, const Position& root, const Limits& limits,
                        const SearchSignals& signals,
                        const std::function<void(const std::string&)>& info,
                        Searcher::Clock::time_point start);

  private:
    std::mt19937_64 rng{std::random_device{}()};
};

}  // namespace eng
