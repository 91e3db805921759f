// The command loop: reads UCI lines, runs searches on a worker thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "uci/search.h"

namespace eng {

class Engine {
  public:
    using Output = std::function<void(const std::string&)>;
    explicit Engine(Output out);
    ~Engine();

    // Handles one input line; false after "quit".
    bool handle(const std::string& line);
    // Blocks until a running search has answered.
    void waitForSearch();
    // Ends any search at once (it still answers) and waits for it.
    void stopSearch();

  private:
    void cmdPosition(std::istringstream& in);
    void cmdGo(std::istringstream& in);
    void cmdSetOption(std::istringstream& in);
    void cmdDisplay();
    void cmdBench(std::istringstream& in);
    void ponderHit();
    void runSearch(Position pos, Limits limits, Searcher::Clock::time_point start);
    void runPerft(Position pos, int depth);

    Output out;
    Position pos;
    TranspositionTable tt;
    SearchSignals signals;
    Searcher searcher;
    std::thread worker;
    bool ponderLimitless = false;
    int lastGoDepth = 15;
};

// The fixed positions of "bench".
extern const char* const BENCH_FENS[];
extern const int BENCH_COUNT;

}  // namespace eng
