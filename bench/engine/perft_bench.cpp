// perft_bench: perft speed from the start position, and every count of the perft suites.
//   perft_bench [depth]      start position, best of three runs (default depth 6)
//   perft_bench --suites     all depths of all positions of the three suites
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "chess/movegen.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed, so differences stay valid.
double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The fastest of the three runs is reported, as other load on the machine can only slow a run
// down. At depth 6 perft counts 119,060,324 nodes, so a best run of 2 s prints 59.5 Mnodes/s.
int startPosition(int depth) {
    chess::Position pos;
    double best = 1e9;
    uint64_t nodes = 0;
    for (int run = 0; run < 3; ++run) {
        auto t0 = Clock::now();
        nodes = chess::perft(pos, depth);
        best = std::min(best, seconds(t0));
    }
    std::printf(
        "perft %d from the start position: %llu nodes, best of 3 runs %.3f s, %.1f Mnodes/s\n",
        depth, static_cast<unsigned long long>(nodes), best, nodes / best / 1e6);
    return 0;
}

// Each usable line is a FEN followed by counts, such as ";D1 20 ;D2 400", and each count is
// compared with perft at that depth. An unreadable file stops the run with 1.
int suites() {
    int checked = 0, wrong = 0;
    uint64_t nodes = 0;
    auto t0 = Clock::now();
    for (const char* file : {"perftsuite.epd", "perft-cw.epd", "perft-ferdy-double-checks.epd"}) {
        std::ifstream in(std::string(CHESS_TESTDATA_DIR) + "/" + file);
        if (!in) {
            std::printf("cannot read %s\n", file);
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            // getline leaves the carriage return of a CRLF file at the end of the line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto semi = line.find(';');
            if (line.empty() || line[0] == '#' || semi == std::string::npos) continue;
            chess::Position pos;
            if (!pos.setFen(line.substr(0, semi))) {
                std::printf("bad FEN in %s: %s\n", file, line.c_str());
                // A bad FEN counts as wrong but not as checked, so it still makes the run fail.
                ++wrong;
                continue;
            }
            // The text starts at the semicolon itself, so the first token reads like the later
            // ones.
            std::istringstream rest(line.substr(semi));
            for (std::string tok; rest >> tok;) {
                if (tok[0] == ';') tok.erase(0, 1);
                // A lone ";" is empty by now and is skipped, so "; D1 20" is read as well as ";D1
                // 20".
                if (tok.size() < 2 || tok[0] != 'D') continue;
                unsigned long long expected = 0;
                rest >> expected;
                uint64_t got = chess::perft(pos, std::stoi(tok.substr(1)));
                nodes += got;
                ++checked;
                if (got != expected) {
                    ++wrong;
                    std::printf("MISMATCH %s %s: %llu, expected %llu\n", file, tok.c_str(),
                                static_cast<unsigned long long>(got), expected);
                }
            }
        }
        std::printf("%s done\n", file);
        // Flushing shows progress after each file even when the output goes to a pipe.
        std::fflush(stdout);
    }
    double s = seconds(t0);
    std::printf("%d counts checked, %d wrong, %llu nodes in %.1f s (%.1f Mnodes/s)\n", checked,
                wrong, static_cast<unsigned long long>(nodes), s, nodes / s / 1e6);
    // The exit status lets a script notice a mismatch without reading the output.
    return wrong ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string arg = argc > 1 ? argv[1] : "6";
    if (arg == "--suites") return suites();
    // atoi gives 0 for text that is no number, and such an argument then runs at depth 1.
    return startPosition(std::max(1, std::atoi(arg.c_str())));
}
