// How long the review takes to evaluate every position of a game with engine.exe at the
// review's depth, polled as the review screen polls it, and how long one poll holds the
// frame.
//   review_bench [PGN_FILE [DEPTH]]   (the first game of the file; game60.pgn by default)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "chess/pgn.h"
#include "review/analyser.h"

namespace {
using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : GAME60;
    const int depth = argc > 2 ? std::atoi(argv[2]) : review::kReviewDepth;
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const std::vector<chess::PgnGame> games = chess::readPgn(text.str(), &error);
    if (games.empty()) {
        std::fprintf(stderr, "no game in %s %s\n", file.c_str(), error.c_str());
        return 2;
    }
    const chess::PgnGame& game = games.front();
    review::Analyser analyser(game.fen, game.moves, depth, ENGINE_DIR);
    const auto start = Clock::now();
    analyser.start();
    double longestPoll = 0;
    long polls = 0;
    while (!analyser.finished() && !analyser.failed()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(review::Analyser::kPollSeconds));
        const auto before = Clock::now();
        analyser.poll();
        longestPoll = std::max(longestPoll, seconds(Clock::now() - before));
        ++polls;
    }
    const double total = seconds(Clock::now() - start);
    if (analyser.failed()) {
        std::fprintf(stderr, "analysis failed: %s\n", analyser.why().c_str());
        return 1;
    }
    int marks[4] = {};
    for (size_t ply = 1; ply < analyser.positions(); ++ply) {
        const bool white = (ply - 1) % 2 == 0;  // from the start position's side
        chess::Position pos;
        (void)pos.setFen(game.fen);
        const chess::Color mover =
            white == (pos.sideToMove() == chess::WHITE) ? chess::WHITE : chess::BLACK;
        ++marks[static_cast<int>(
            review::markOf(review::lossOf(*analyser.evaluation(ply - 1), *analyser.evaluation(ply),
                                          mover, game.moves[ply - 1])))];
    }
    std::printf(
        "%zu moves, %zu positions at depth %d: %.1f s (%.0f ms a position), %ld polls, the "
        "longest %.2f ms; marks ?! %d, ? %d, ?? %d\n",
        game.moves.size(), analyser.positions(), depth, total,
        1000 * total / static_cast<double>(analyser.positions()), polls, 1000 * longestPoll,
        marks[1], marks[2], marks[3]);
    return 0;
}
