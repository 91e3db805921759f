// puzzlegen: makes the puzzle sets from games between engines, proving every puzzle with a
// strong engine.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tools/puzzlegen/generator.h"
#include "tools/puzzlegen/themes.h"

using namespace puzzlegen;

namespace {

const char* const USAGE =
    "usage:\n"
    "  puzzlegen run --progress DIR --openings FILE --engine CMD [--stockfish CMD]\n"
    "                [--threads N] [--minutes N] [--seed N] [--screen-nodes N]\n"
    "                [--prove-nodes N]\n"
    "  puzzlegen themes          reads \"FEN;move move ...\" lines, prints their themes\n";

std::map<std::string, std::string> parseArgs(int argc, char** argv, bool& ok) {
    std::map<std::string, std::string> out;
    ok = true;
    for (int i = 2; i < argc; i += 2) {
        std::string k = argv[i];
        if (k.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "bad argument %s\n%s", k.c_str(), USAGE);
            ok = false;
            return out;
        }
        out[k.substr(2)] = argv[i + 1];
    }
    return out;
}

std::string get(const std::map<std::string, std::string>& a, const std::string& k,
                const std::string& fallback = "") {
    auto it = a.find(k);
    return it == a.end() ? fallback : it->second;
}

int cmdRun(const std::map<std::string, std::string>& a) {
    RunOptions o;
    o.progressDir = get(a, "progress");
    o.openingsFile = get(a, "openings");
    o.engines.ours = get(a, "engine");
    o.engines.stockfish = get(a, "stockfish", "stockfish");
    if (o.progressDir.empty() || o.openingsFile.empty() || o.engines.ours.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    o.threads = std::max(1, std::atoi(get(a, "threads", "1").c_str()));
    o.minutes = std::max(0, std::atoi(get(a, "minutes", "0").c_str()));
    Settings fresh;
    fresh.seed = std::strtoull(get(a, "seed", "1").c_str(), nullptr, 10);
    fresh.screenNodes =
        std::atoll(get(a, "screen-nodes", std::to_string(fresh.screenNodes)).c_str());
    fresh.proveNodes = std::atoll(get(a, "prove-nodes", std::to_string(fresh.proveNodes)).c_str());
    return runGenerator(o, fresh);
}

int cmdThemes() {
    int bad = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty() || line[0] == '#') continue;
        auto semi = line.find(';');
        chess::Position pos;
        std::vector<chess::Move> moves;
        if (semi == std::string::npos || !pos.setFen(line.substr(0, semi)) ||
            !parseLine(pos, line.substr(semi + 1), moves)) {
            std::printf("%s;?\n", line.c_str());
            ++bad;
            continue;
        }
        std::string names;
        for (const std::string& n : themeNames(findThemes(pos, moves)))
            names += (names.empty() ? "" : " ") + n;
        std::printf("%s;%s\n", line.c_str(), names.c_str());
    }
    return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string cmd = argv[1];
    bool ok = true;
    auto args = parseArgs(argc, argv, ok);
    if (!ok) return 2;
    if (cmd == "run") return cmdRun(args);
    if (cmd == "themes") return cmdThemes();
    std::fputs(USAGE, stderr);
    return 2;
}
