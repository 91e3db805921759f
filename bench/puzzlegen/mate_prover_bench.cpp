// The exact mate prover on the mate puzzles of a progress file ("set;game;fen;solution;mate;
// depth" lines): for each mate length, how many puzzles it proves mate in exactly that many
// moves with the solution's first move as the only key, how many it refutes (a shorter mate,
// a second key, no mate) and how many it gives up on, with the mean and slowest times.
// Lengths above --exact are checked as the generator checks long mates: no mate within
// --exact moves, then the solution's first move forcing mate within its length.
//   mate_prover_bench PUZZLES.txt [--exact N] [--nodes N] [--per-length N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tools/puzzlegen/mate_prover.h"
#include "tools/puzzlegen/progress.h"

using namespace puzzlegen;

namespace {

struct Row {
    int count = 0, proven = 0, refuted = 0, unknown = 0;
    double totalMs = 0, maxMs = 0;
    int64_t nodes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: mate_prover_bench PUZZLES.txt [--exact N] [--nodes N] "
                     "[--per-length N]\n");
        return 2;
    }
    int exact = 4, perLength = 1000000;
    int64_t budget = 50000000;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--exact") exact = std::atoi(argv[i + 1]);
        if (k == "--nodes") budget = std::atoll(argv[i + 1]);
        if (k == "--per-length") perLength = std::atoi(argv[i + 1]);
    }
    std::ifstream in(argv[1]);
    std::map<int, Row> rows;
    for (std::string line; std::getline(in, line);) {
        Puzzle p;
        chess::Position pos;
        if (!parsePuzzle(line, p) || p.mate <= 0 || !pos.setFen(p.fen)) continue;
        Row& r = rows[p.mate];
        if (r.count >= perLength) continue;
        const chess::Move key = pos.parseMove(p.solution.substr(0, p.solution.find(' ')));
        const auto started = std::chrono::steady_clock::now();
        Verdict v;
        int64_t nodes;
        if (p.mate <= exact) {
            MateSearch s = shortestMate(pos, p.mate, budget);
            v = s.found == Verdict::Unknown ? Verdict::Unknown
                : s.found == Verdict::Yes && s.moves == p.mate && s.keys.size() == 1 &&
                        s.keys[0] == key
                    ? Verdict::Yes
                    : Verdict::No;
            nodes = s.nodes;
        } else {
            MateSearch shorter = shortestMate(pos, exact, budget);
            MateProver prover(budget);
            v = shorter.found == Verdict::No    ? prover.moveMatesWithin(pos, key, p.mate)
                : shorter.found == Verdict::Yes ? Verdict::No
                                                : Verdict::Unknown;
            nodes = shorter.nodes + prover.nodes();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        ++r.count;
        r.proven += v == Verdict::Yes;
        r.refuted += v == Verdict::No;
        r.unknown += v == Verdict::Unknown;
        r.totalMs += ms;
        r.maxMs = std::max(r.maxMs, ms);
        r.nodes += nodes;
    }
    std::printf("mate  puzzles  proven  refuted  unknown  mean ms  max ms  mean nodes\n");
    for (const auto& [n, r] : rows)
        std::printf("%4d  %7d  %6d  %7d  %7d  %7.1f  %6.0f  %10lld\n", n, r.count, r.proven,
                    r.refuted, r.unknown, r.totalMs / r.count, r.maxMs,
                    static_cast<long long>(r.nodes / r.count));
    return 0;
}
