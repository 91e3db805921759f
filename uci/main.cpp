// engine.exe: a UCI chess engine. Arguments, if any, are run as commands and then it exits.
#include <cstdio>
#include <iostream>
#include <mutex>

#include "uci/nnue.h"
#include "uci/uci.h"

int main(int argc, char** argv) {
    // A failed load is reported but does not end the program.
    if (!eng::nnue::loadError().empty())
        std::fprintf(stderr, "engine.exe: %s\n", eng::nnue::loadError().c_str());
    // Declared before the engine, so it is destroyed after it and outlives the callback that locks
    // it.
    std::mutex outputLock;
    eng::Engine engine([&outputLock](const std::string& line) {
        std::lock_guard<std::mutex> lock(outputLock);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            if (!engine.handle(argv[i])) return 0;
            // Lets a search started by one argument finish before the next argument is handled.
            engine.waitForSearch();
        }
        return 0;
    }
    std::ios::sync_with_stdio(false);
    std::string line;
    bool cut = false;
    while (eng::readCommandLine(std::cin, line, cut))
        if (!engine.handle(line, cut)) return 0;
    // Reached when input ends without a command that made handle return false.
    engine.stopSearch();
    return 0;
}
