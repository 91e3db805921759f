// Any bytes as the engine's standard input, line by line, as its main loop feeds them:
// the engine never crashes. Each search is stopped at once, so a run costs microseconds
// rather than a search's seconds; "bench" and the hash size are left out as they cost only
// time and memory.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "uci/uci.h"

namespace {

bool costsOnlyTime(const std::string& line) {
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd == "bench") return true;
    if (cmd != "setoption") return false;
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("hash") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static eng::Engine& engine = *[] {
        static eng::Engine e([](const std::string&) {});
        // The smallest table: "ucinewgame" clears it on every run.
        e.handle("setoption name Hash value 1");
        return &e;
    }();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    bool cut = false;
    while (eng::readCommandLine(in, line, cut)) {
        if (costsOnlyTime(line)) continue;
        if (!engine.handle(line, cut)) break;
        engine.stopSearch();
    }
    engine.stopSearch();
    return 0;
}
