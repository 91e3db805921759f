// The committer's near-copy index on a progress file ("set;game;fen;solution;mate;depth"
// lines), taken in its order as a resumed run takes it: each puzzle tested against those
// before it, then added. Prints the time of both, the slowest test (one the filter of the
// positions two plies on sends through every puzzle added) and how many tests said near,
// beside how many puzzles nearCopies pairs with one before them: the two must agree.
//   near_copies_bench PUZZLES.txt
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/puzzlegen/near_copies.h"
#include "tools/puzzlegen/progress.h"
#include "tools/puzzlegen/solution_line.h"

using namespace puzzlegen;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: near_copies_bench PUZZLES.txt\n");
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::ifstream in(argv[1]);
    NearCopyIndex index;
    std::vector<puzzle::Line> lines;
    int near = 0, slow = 0;
    double testing = 0, adding = 0, slowest = 0;
    for (std::string text; std::getline(in, text);) {
        Puzzle p;
        if (!parsePuzzle(text, p)) continue;
        const puzzle::Line line = playedMoves(p);
        const auto t0 = Clock::now();
        near += index.nearAny(line);
        const auto t1 = Clock::now();
        index.add(line);
        const auto t2 = Clock::now();
        testing += seconds(t1 - t0);
        adding += seconds(t2 - t1);
        slowest = std::max(slowest, seconds(t1 - t0));
        slow += seconds(t1 - t0) > 0.01;
        lines.push_back(line);
    }
    std::vector<char> pairedEarlier(lines.size(), 0);
    for (auto [a, b] : nearCopies(lines)) pairedEarlier[std::max(a, b)] = 1;
    std::printf(
        "%zu puzzles: adding %.1f s, testing %.1f s (%d near, %d tests over 10 ms, the "
        "slowest %.1f ms); %d paired with one before them\n",
        lines.size(), adding, testing, near, slow, slowest * 1000,
        int(std::count(pairedEarlier.begin(), pairedEarlier.end(), 1)));
    return 0;
}
