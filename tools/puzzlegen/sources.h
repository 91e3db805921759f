// Where candidate positions come from: games between engines of a range of strengths from
// varied openings. Job n of a seed always makes the same ones.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/match/game.h"
#include "tools/puzzlegen/progress.h"

namespace puzzlegen {

struct Engines {
    std::string stockfish, ours;
};

// The players of one worker: a process per engine and colour, kept from game to game.
class GamePlayers {
  public:
    explicit GamePlayers(const Engines& engines);
    // The positions of one game after its first plies (FEN with counters), in game order;
    // both sides play at one of the node budgets, spread by a random share when `spread`.
    std::vector<std::string> play(std::mt19937_64& rng, const std::vector<std::string>& openings,
                                  const std::vector<int64_t>& budgets, bool spread);

  private:
    match::Player players[2][2];  // [engine][colour]
};

// A node budget moved by up to 30 % either way, drawn from rng.
int64_t spreadBudget(int64_t budget, std::mt19937_64& rng);

// The generator of job n of a run: the same seed and n give the same numbers.
std::mt19937_64 jobRandom(uint64_t seed, int64_t job);

}  // namespace puzzlegen
