#include "tools/puzzlegen/sources.h"

#include <sstream>

#include "chess/movegen.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The first plies of a game repeat its opening line; puzzles start later.
constexpr int kSkippedPlies = 4;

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
                                           const std::vector<int64_t>& budgets) {
    const std::string& opening = openings[rng() % openings.size()];
    int white = int(rng() % 2), black = int(rng() % 2);
    match::Control control;
    control.nodes = budgets[rng() % budgets.size()];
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

std::mt19937_64 jobRandom(uint64_t seed, int64_t job) {
    std::seed_seq seq{uint32_t(seed), uint32_t(seed >> 32), uint32_t(job), uint32_t(job >> 32)};
    return std::mt19937_64(seq);
}

}  // namespace puzzlegen
