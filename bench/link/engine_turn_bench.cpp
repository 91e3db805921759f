// How long the user waits for engine.exe's move at a strength of the settings, with the
// commands the game screen sends for a turn the engine did not expect: "stop", the position
// line, "d" and the strength's "go" line (after its options, once), then polls until the
// answer is complete as the turn poller judges it. After each answer the engine ponders ("go
// ponder") as in the app. The user's side plays the engine's expected reply, so the game is a real
// one; a game the rules end goes on from the next opening. Prints the first answer, which
// carries the engine's start, then the median and the worst of the others, of the wait and of
// the engine process's processor time (which a loaded machine does not stretch as it does the
// wait).
//
// Usage: engine_turn_bench [TURNS [STRENGTH]] (default 50 turns at full strength, depth 15);
// STRENGTH as the settings store it: a rating 600..2000 or a full-strength depth 3..15.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/strength.h"
#include "chess/outcome.h"
#include "engine/engine_helper.h"
#include "game/coord_move.h"
#include "game/engine_reply.h"
#include "game/rules.h"
#include "platform/log.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kStart[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr int kPollMs = 10;  // finer than the app's 0.7 s poll, to measure the engine

std::vector<std::string> openings() {
    std::vector<std::string> fens{kStart};
    std::ifstream in(OPENINGS);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) fens.push_back(line);
    return fens;
}

// Whether the rules end the game after the moves, so that the engine would not play on.
bool overByRules(const std::string& fen, const std::vector<std::string>& moves) {
    chess::Position pos;
    if (!pos.setFen(fen)) return true;
    for (const std::string& m : moves) {
        const chess::Move move = pos.parseMove(m);
        if (move == chess::MOVE_NONE) return true;
        pos.makeMove(move);
    }
    return chess::outcome(pos) != chess::Outcome::Ongoing;
}

// The one engine this program has started: its processor time so far, in milliseconds,
// from /proc (nothing where there is none).
double engineCpuMs() {
    std::ifstream children("/proc/self/task/" + std::to_string(getpid()) + "/children");
    pid_t pid = 0;
    if (!(children >> pid)) return 0;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // pid (comm) state ppid ... utime stime: fields 14 and 15, after the command's ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14 && rest >> field; ++i) {
    }
    long utime = 0, stime = 0;
    rest >> utime >> stime;
    return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The value below which a share `p` (0 to 1) of `v` lies; the largest for 1.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

std::string positionLine(const std::string& fen, const std::vector<std::string>& moves) {
    std::string line = "position fen " + fen + " moves";
    for (const std::string& m : moves) line += " " + m;
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const int turns = std::max(2, argc > 1 ? std::atoi(argv[1]) : 50);
    const int stored = argc > 2 ? std::atoi(argv[2]) : 15;
    const strength::EngineOrders orders = strength::engineOrders(stored);
    platform::setLogSink([](const std::string&) {});
    const fs::path dir = fs::temp_directory_path() / ("turn-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::create_symlink(REAL_ENGINE, dir / "engine.exe");

    EngineHelper engine;
    engine.setFilesDir(dir.string());
    engine.init();
    engine.setOptions(orders.options);
    const std::vector<std::string> starts = openings();
    size_t game = 0;
    std::vector<std::string> moves;
    std::vector<double> ms, cpu;
    while (static_cast<int>(ms.size()) < turns) {
        const double cpuBefore = engineCpuMs();
        if (!moves.empty()) engine.setCmd("stop");
        engine.setCmd(positionLine(starts[game], moves));
        engine.setCmd("d");
        engine.setCmd(orders.go);
        const auto begin = Clock::now();
        std::string reply;
        game::EngineReply answer;
        while (!(answer = game::scanReply(reply, false)).complete) {
            usleep(kPollMs * 1000);
            reply += engine.getCmd();
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        cpu.push_back(engineCpuMs() - cpuBefore);
        std::printf("turn %3zu  %-6s %8.0f ms, processor %6.0f ms\n", ms.size(),
                    answer.move.c_str(), ms.back(), cpu.back());
        moves.push_back(answer.move);
        moves.push_back(answer.ponder);
        const bool over = answer.move == "(none)" || answer.ponder.compare(0, 2, "(n") == 0 ||
                          !game::readCoordMove(answer.ponder) || overByRules(starts[game], moves);
        if (over) {
            moves.clear();
            game = (game + 1) % starts.size();
            std::printf("game over, next from %s\n", starts[game].c_str());
            continue;
        }
        engine.setCmd(positionLine(starts[game], moves));
        engine.setCmd("go ponder");
    }
    engine.shutdown();
    fs::remove_all(dir);
    // The first answer carries the engine's start; the others are what a game waits for.
    const std::vector<double> wait(ms.begin() + 1, ms.end()), work(cpu.begin() + 1, cpu.end());
    std::printf("%d engine turns at strength %d (%s)\n", turns, strength::levelOf(stored).stored,
                orders.go.c_str());
    std::printf("  the first, with the engine's start: %.0f ms, processor %.0f ms\n", ms[0],
                cpu[0]);
    std::printf(
        "  the others: median %.0f ms, worst %.0f ms; processor median %.0f ms, "
        "90th percentile %.0f ms, worst %.0f ms\n",
        percentile(wait, 0.5), percentile(wait, 1), percentile(work, 0.5), percentile(work, 0.9),
        percentile(work, 1));
    return 0;
}
