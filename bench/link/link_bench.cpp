// How long each call of the engine link can hold the frame, with the fake engine playing
// an engine that reads, one that has stopped reading, and one that ignores the end of its
// input and SIGTERM, and engine.exe itself. Prints the median and the worst of each over the
// rounds.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_helper.h"
#include "platform/log.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 20;

struct Figures {
    const char* what;
    std::vector<double> ms;
};

template <typename F>
void timed(Figures& f, F call) {
    const auto start = Clock::now();
    call();
    f.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

// Starts an engine running `steps` and waits for its "up".
void startEngine(EngineHelper& link, const char* steps) {
    setenv("FAKE_ENGINE_SCRIPT", steps, 1);
    link.init();
    while (link.getCmd().empty()) usleep(1000);
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    platform::setLogSink([](const std::string&) {});
    const fs::path dir = fs::temp_directory_path() / ("link-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::create_symlink(FAKE_ENGINE, dir / "engine.exe");
    fs::create_directories(dir / "real");
    fs::create_symlink(REAL_ENGINE, dir / "real" / "engine.exe");

    const char* reads = "say up\\n";
    const char* deaf = "say up\\n\npause 60000";
    const char* stubborn = "noterm\nsay up\\n\npause 60000";
    const std::string position =
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4 e7e5";
    Figures read{"getCmd, nothing to read", {}}, send{"setCmd of a position line", {}},
        full{"setCmd into a full pipe (fails, restarts)", {}},
        restart{"init replacing an engine that ignores its input and SIGTERM", {}},
        end{"shutdown of such an engine (the app's end)", {}},
        endReal{"shutdown of engine.exe after a depth-20 search started", {}};
    EngineHelper link;
    link.setFilesDir(dir.string());
    for (int round = 0; round < kRounds; ++round) {
        startEngine(link, reads);
        timed(read, [&] { link.getCmd(); });
        timed(send, [&] { link.setCmd(position); });

        startEngine(link, deaf);
        setenv("FAKE_ENGINE_SCRIPT", reads, 1);
        const std::string line(1000, ' ');
        for (int i = 0; i < 200 && full.ms.size() == static_cast<size_t>(round); ++i) {
            const auto start = Clock::now();
            link.setCmd(line);
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // The write that did not fit is the one that waited.
            if (ms > 1) full.ms.push_back(ms);
        }

        startEngine(link, stubborn);
        timed(restart, [&] { link.init(); });
        startEngine(link, stubborn);
        timed(end, [&] { link.shutdown(); });

        EngineHelper real;
        real.setFilesDir((dir / "real").string());
        real.init();
        real.setCmd("isready");
        while (real.getCmd().find("readyok") == std::string::npos) usleep(1000);
        real.setCmd("go depth 20");
        usleep(50000);
        timed(endReal, [&] { real.shutdown(); });
    }
    std::printf("%-62s %9s %9s\n", "call", "median ms", "worst ms");
    for (Figures* f : {&read, &send, &full, &restart, &end, &endReal}) {
        std::sort(f->ms.begin(), f->ms.end());
        if (f->ms.empty()) continue;
        std::printf("%-62s %9.2f %9.2f\n", f->what, f->ms[f->ms.size() / 2], f->ms.back());
    }
    fs::remove_all(dir);
    return 0;
}
