// The quick theme tests of the positions off a game, on a progress file ("set;game;fen;
// solution;mate;depth" lines): per set, the share of its puzzles that pass any test (what a
// test would have cost that set), and over the positions one plausible blunder away from each
// puzzle's position, the share that pass and the time per position.
//   blunder_hints_bench PUZZLES.txt
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "tools/puzzlegen/blunders.h"
#include "tools/puzzlegen/progress.h"

using namespace puzzlegen;

namespace {

struct Row {
    int count = 0, kept = 0, mate = 0, sacrificeMate = 0, skewer = 0, fork = 0, discovered = 0;
    void add(const ThemeHints& h) {
        ++count;
        kept += h.any();
        mate += h.shortMate;
        sacrificeMate += h.sacrificeMate;
        skewer += h.skewer;
        fork += h.fork;
        discovered += h.discovered;
    }
};

void print(const char* name, const Row& r) {
    auto pc = [&](int n) { return r.count ? 100.0 * n / r.count : 0.0; };
    std::printf("%-10s %7d %6.1f %% %6.1f %6.1f %6.1f %6.1f %6.1f\n", name, r.count, pc(r.kept),
                pc(r.mate), pc(r.sacrificeMate), pc(r.skewer), pc(r.fork), pc(r.discovered));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: blunder_hints_bench PUZZLES.txt\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::map<int, Row> sets;
    Row off;
    double offSeconds = 0;
    for (std::string line; std::getline(in, line);) {
        Puzzle p;
        chess::Position pos;
        if (!parsePuzzle(line, p) || !pos.setFen(p.fen)) continue;
        sets[p.set].add(themeHints(pos));
        const auto started = std::chrono::steady_clock::now();
        for (chess::Move m : plausibleAlternatives(pos, chess::MOVE_NONE)) {
            chess::Position next = pos;
            next.makeMove(m);
            off.add(themeHints(next));
        }
        offSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    std::printf("%-10s %7s %8s %6s %6s %6s %6s %6s\n", "set", "count", "kept", "mate", "sacmate",
                "skewer", "fork", "disc");
    for (const auto& [set, r] : sets) print(std::to_string(set).c_str(), r);
    print("off", off);
    std::printf("%.1f us per position off a puzzle's (alternatives and tests)\n",
                off.count ? 1e6 * offSeconds / off.count : 0.0);
    return 0;
}
