// A UCI engine running as a child process, talked to over two pipes.
#pragma once

#include <sys/types.h>

#include <string>

namespace match {

class EngineProcess {
  public:
    EngineProcess() = default;
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Starts the command (split at spaces); false if it cannot be started.
    bool start(const std::string& command);
    void stop();
    bool alive() const { return pid > 0; }
    bool send(const std::string& line);
    // Next line without its line end; false on time-out (ms) or when the engine has gone.
    bool readLine(std::string& line, int timeoutMs);
    // Reads until a line starting with prefix; false on time-out or end of output.
    bool waitFor(const std::string& prefix, int timeoutMs, std::string* lineOut = nullptr);

  private:
    pid_t pid = -1;
    int toChild = -1, fromChild = -1;
    std::string buffer;
};

}  // namespace match
