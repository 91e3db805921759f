// The endgame tables of the puzzle generator:
//   - seconds to build each table, and the process's peak memory after each;
//   - how many positions with the strong side to move mate in each number of moves;
//   - milliseconds an endgame job takes, and the mate lengths of the puzzles it offers.
//   endgame_table_bench [--jobs N]   (default 200)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tools/puzzlegen/endgame_puzzles.h"
#include "tools/puzzlegen/endgame_table.h"
#include "tools/puzzlegen/sources.h"

namespace {

using namespace puzzlegen;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    int jobs = 200;
    if (argc == 3 && std::strcmp(argv[1], "--jobs") == 0) jobs = std::max(1, std::atoi(argv[2]));
    const char* const names[] = {"K+Q", "K+R", "K+B+B"};
    for (Ending e : {Ending::QUEEN, Ending::ROOK, Ending::BISHOPS}) {
        const auto started = Clock::now();
        const EndgameTable& table = endgameTable(e);
        std::printf("%-6s built in %.2f s, longest mate %d, peak memory %ld KB\n", names[int(e)],
                    secondsSince(started), table.longestMate(), peakKilobytes());
    }
    std::map<int, int> byMate;
    int offered = 0;
    const auto started = Clock::now();
    for (int job = 0; job < jobs; ++job) {
        std::mt19937_64 rng = jobRandom(1, job);
        Outcome o = basicEndgameJob(rng, job);
        for (const Found& f : o.found) {
            ++offered;
            ++byMate[f.puzzle.mate];
        }
    }
    std::printf("%d endgame jobs: %.1f ms a job, %d puzzles offered\n", jobs,
                secondsSince(started) * 1000 / jobs, offered);
    std::printf("mate in:");
    for (auto [mate, n] : byMate) std::printf(" %d:%d", mate, n);
    std::printf("\n");
    return 0;
}
