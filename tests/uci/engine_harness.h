// Drives an in-process Engine and collects what it prints.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "uci/uci.h"

// Passes command lines to an engine on the calling thread and stores each line it prints. Those
// lines may arrive from another thread, so one mutex guards the list and a condition variable
// wakes whoever waits. Tests call send, then waitFor to block for an answer, or output to copy
// what has come so far; clear or the from index keeps older answers from matching.
class EngineHarness {
  public:
    EngineHarness()
        : engine([this](const std::string& line) {
              std::lock_guard<std::mutex> g(lock);
              lines.push_back(line);
              changed.notify_all();
          }) {}

    void send(const std::string& line) { engine.handle(line); }

    // Waits for a line starting with prefix that arrives after the first `from` lines.
    bool waitFor(const std::string& prefix, int timeoutMs, std::string* found = nullptr,
                 size_t from = 0) {
        std::unique_lock<std::mutex> g(lock);
        // The condition is tested before any waiting, so a timeout of 0 just checks the lines
        // already stored.
        return changed.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] {
            for (size_t i = from; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0) {
                    if (found) *found = lines[i];
                    return true;
                }
            return false;
        });
    }
    std::vector<std::string> output() {
        std::lock_guard<std::mutex> g(lock);
        return lines;
    }
    size_t count() {
        std::lock_guard<std::mutex> g(lock);
        return lines.size();
    }
    void clear() {
        std::lock_guard<std::mutex> g(lock);
        lines.clear();
    }
    eng::Engine& raw() { return engine; }

  private:
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> lines;
    // Declared last and so destroyed first: its callback uses the three members above, which must
    // outlive it.
    eng::Engine engine;
};
