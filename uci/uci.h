// The command loop: reads UCI lines, runs searches on a worker thread.
#pragma once

#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "uci/search.h"
#include "uci/strength.h"

namespace eng {

class Engine {
  public:
    using Output = std::function<void(const std::string&)>;
    explicit Engine(Output out);
    ~Engine();

    // Handles one input line; false after "quit". A cut line is refused whole.
    bool handle(const std::string& line, bool cut = false);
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
    void runSearch(std::optional<Position> root, Limits limits, Searcher::Clock::time_point start);
    void runPerft(std::optional<Position> root, int depth);
    void runBench(int depth);

    Output out;
    // Empty after a rejected "position": no move is legal and no search finds one until a
    // valid position arrives, so nothing is ever played on the board before it.
    std::optional<Position> pos = Position();
    TranspositionTable tt;
    SearchSignals signals;
    Searcher searcher;
    SearchParams params;  // of full-strength searches; the limited levels keep their own
    Strength strength;
    std::thread worker;
    bool ponderLimitless = false;
    int lastGoDepth = 15;
};

// The longest command line taken whole, far beyond the move list of any game: what one line
// can cost stays bounded.
constexpr size_t MAX_LINE_BYTES = size_t(1) << 20;
// Reads one line from in without its line end; false at the end of input. Of a line longer
// than MAX_LINE_BYTES only the start is kept, and cut is set.
bool readCommandLine(std::istream& in, std::string& line, bool& cut);

// The fixed positions of "bench".
extern const char* const BENCH_FENS[];
extern const int BENCH_COUNT;

}  // namespace eng
