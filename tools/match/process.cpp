/*
 * Runs a command as a child process and exchanges text lines with it over two pipes, one for each
 * direction. After start has forked the child, send writes to it and readLine gathers its bytes in
 * buffer until a whole line is there; waitFor is built on readLine. A positive pid marks a running
 * session, which stop ends and resets.
 */
#include "tools/match/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>
#include <vector>

namespace match {

EngineProcess::~EngineProcess() { stop(); }

bool EngineProcess::start(const std::string& command) {
    stop();
    std::istringstream in(command);
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    if (args.empty()) return false;
    int in_[2], out_[2];
    if (pipe(in_) != 0) return false;
    if (pipe(out_) != 0) {
        close(in_[0]);
        close(in_[1]);
        return false;
    }
    pid = fork();
    if (pid < 0) {
        for (int fd : {in_[0], in_[1], out_[0], out_[1]}) close(fd);
        return false;
    }
    if (pid == 0) {
        dup2(in_[0], STDIN_FILENO);
        dup2(out_[1], STDOUT_FILENO);
        for (int fd : {in_[0], in_[1], out_[0], out_[1]}) close(fd);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and output buffers copied from the parent. The parent sees
        // a failed exec only as the end of output in readLine.
        _exit(127);
    }
    close(in_[0]);
    // With its own copy of the write end open, the parent would never read an end of output after
    // the child's exit.
    close(out_[1]);
    toChild = in_[1];
    fromChild = out_[0];
    // Engines started later must not inherit these ends, or this child would not see its input
    // close in stop.
    fcntl(toChild, F_SETFD, FD_CLOEXEC);
    fcntl(fromChild, F_SETFD, FD_CLOEXEC);
    buffer.clear();
    return true;
}

void EngineProcess::stop() {
    if (pid <= 0) return;
    send("quit");
    close(toChild);
    // Give it a moment to leave by itself, then end it.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        usleep(10000);
    }
    // Only a child that outlasted the 100 waits of 10 ms still has a pid here; the second waitpid
    // collects it, so no zombie stays.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(fromChild);
    pid = -1;
    toChild = fromChild = -1;
}

bool EngineProcess::send(const std::string& line) {
    if (pid <= 0) return false;
    std::string data = line + "\n";
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(toChild, data.data() + done, data.size() - done);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

bool EngineProcess::readLine(std::string& line, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Bytes already buffered are served before any wait, since one read can bring several
        // lines.
        size_t nl = buffer.find('\n');
        if (nl != std::string::npos) {
            line = buffer.substr(0, nl);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            buffer.erase(0, nl + 1);
            return true;
        }
        if (pid <= 0) return false;
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                           deadline - std::chrono::steady_clock::now())
                           .count());
        if (left <= 0) return false;
        pollfd p{fromChild, POLLIN, 0};
        int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char chunk[4096];
        ssize_t n = read(fromChild, chunk, sizeof chunk);
        if (n <= 0) return false;  // the engine has closed its output
        buffer.append(chunk, size_t(n));
    }
}

bool EngineProcess::waitFor(const std::string& prefix, int timeoutMs, std::string* lineOut) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
        // All lines share one deadline: with 5000 ms, a non-matching line after 3000 leaves 2000
        // for the rest.
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                           deadline - std::chrono::steady_clock::now())
                           .count());
        if (left <= 0 || !readLine(line, left)) return false;
        if (line.compare(0, prefix.size(), prefix) == 0) {
            if (lineOut) *lineOut = line;
            return true;
        }
    }
}

}  // namespace match
