#include "tools/puzzlegen/sources.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "chess/movegen.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The first plies of a game repeat its opening line; puzzles start later.
constexpr int kSkippedPlies = 4;
// At one budget the engines play the same moves every time, so the few thousand set-ups of
// openings, players and budgets would repeat their games; a spread budget, drawn per game,
// makes each game its own.
constexpr double kBudgetSpread = 0.3;

}  // namespace

GamePlayers::GamePlayers(const Engines& engines) {
    const std::string commands[2] = {engines.stockfish, engines.ours};
    const char* const names[2] = {"stockfish", "ours"};
    for (int e = 0; e < 2; ++e)
        for (int c = 0; c < 2; ++c)
            players[e][c].config = {names[e], commands[e], {"Threads=1", "Hash=16"}};
}

std::vector<std::string> GamePlayers::play(std::mt19937_64& rng,
                                           const std::vector<std::string>& openings,
                                           const std::vector<int64_t>& budgets, bool spread) {
    const std::string& opening = openings[rng() % openings.size()];
    int white = int(rng() % 2), black = int(rng() % 2);
    match::Control control;
    control.nodes = budgets[rng() % budgets.size()];
    if (spread) control.nodes = spreadBudget(control.nodes, rng);
    match::GameResult r =
        match::playGame(players[white][0], players[black][1], opening, control, "puzzles", 1);
    std::vector<std::string> out;
    Position pos;
    if (!pos.setFen(opening)) return out;
    std::istringstream in(r.moves);
    int ply = 0;
    for (std::string word; in >> word; ++ply) {
        if (ply >= kSkippedPlies) out.push_back(pos.fen());
        Move m = pos.parseMove(word);
        if (m == MOVE_NONE) break;
        pos.makeMove(m);
    }
    return out;
}

int64_t spreadBudget(int64_t budget, std::mt19937_64& rng) {
    // A fraction from the generator's own bits: the same on every platform, unlike the
    // standard distributions.
    const double u = double(rng() >> 11) / double(uint64_t(1) << 53);
    return std::max<int64_t>(
        1, std::llround(double(budget) * (1 - kBudgetSpread + 2 * kBudgetSpread * u)));
}

std::mt19937_64 jobRandom(uint64_t seed, int64_t job) {
    std::seed_seq seq{uint32_t(seed), uint32_t(seed >> 32), uint32_t(job), uint32_t(job >> 32)};
    return std::mt19937_64(seq);
}

}  // namespace puzzlegen
