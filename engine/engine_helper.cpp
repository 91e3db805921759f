#include "engine/engine_helper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/log.h"

extern char** environ;

namespace {

const char kDefaultFilesDir[] = "/data/data/com.quillborne.chess/files/";
const char kEngineFile[] = "engine.exe";
constexpr size_t kReplyMax = 4095;
// How long an engine that ignores the end of its input gets after SIGTERM.
constexpr int kTermGraceMs = 100;
constexpr int kExecFailed = 127;

using Clock = std::chrono::steady_clock;

// True once `pid` is reaped (or is no child of ours any more) within `ms` milliseconds.
bool reapWithin(pid_t pid, int ms) {
    for (int waited = 0;; ++waited) {
        pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) return true;
        if (waited >= ms) return false;
        usleep(1000);
    }
}

// Makes `fd` the child's descriptor `target`, kept open across exec. An app started without
// standard input gets the read end of its first pipe as descriptor 0 already.
bool becomes(int fd, int target) {
    return fd == target ? fcntl(fd, F_SETFD, 0) == 0 : dup2(fd, target) == target;
}

void closeEnd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

EngineHelper* EngineHelper::instance = new EngineHelper();

EngineHelper* EngineHelper::GetInstance() { return instance; }

EngineHelper::EngineHelper() : path(std::string(kDefaultFilesDir) + kEngineFile) {}

EngineHelper::~EngineHelper() { endEngine(kQuitGraceMs); }

void EngineHelper::setFilesDir(const std::string& dir) {
    path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kEngineFile;
}

void EngineHelper::init() {
    // A write to an engine that has died must fail with EPIPE, not end the app.
    signal(SIGPIPE, SIG_IGN);
    optionsSent.clear();
    shutDown = false;
    engineRuns = true;
    reapRetired();
    retire();

    // Every end is close-on-exec: the engine keeps only the two it gets as standard input and
    // output, and never holds an end of an earlier engine.
    if (pipe2(commandPipe, O_CLOEXEC) != 0) {
        platform::log("pipein fail");
        commandPipe[0] = commandPipe[1] = -1;
    }
    if (pipe2(replyPipe, O_CLOEXEC) != 0) {
        platform::log("pipeout fail");
        replyPipe[0] = replyPipe[1] = -1;
    }
    if (commandPipe[0] < 0 || replyPipe[0] < 0) {
        // Nothing could talk to an engine now; with no pipes the next setCmd fails and retries.
        closePipes();
        return;
    }
    // Only the app's ends are non-blocking: the engine's output stays blocking so that a
    // burst larger than the pipe waits for the app instead of being dropped.
    setNonBlocking(replyPipe[0]);
    setNonBlocking(commandPipe[1]);

    // Without this pipe the engine is taken to run; its answers will tell.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;

    // Prepared before the fork: the child only makes async-signal-safe calls.
    const char* file = path.c_str();
    char arg0[] = "ok";
    char* argv[] = {arg0, nullptr};
    [[maybe_unused]] const pid_t app = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        // Left open, the command pipe would fill up and fail every setCmd for good.
        closePipes();
        closeEnd(report[0]);
        closeEnd(report[1]);
        return;
    }
    if (pid == 0) {
        auto fail = [&report] {
            const int err = errno;
            if (report[1] >= 0) (void)!write(report[1], &err, sizeof err);
            _exit(kExecFailed);
        };
#ifdef __linux__
        // Even an app killed outright takes its engine with it.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != app) fail();
#endif
        if (!becomes(commandPipe[0], STDIN_FILENO) || !becomes(replyPipe[1], STDOUT_FILENO)) {
            fail();
        }
        // The app ignores it; the engine gets the usual behaviour back.
        signal(SIGPIPE, SIG_DFL);
        execve(file, argv, environ);
        fail();
    }
    enginePid = pid;
    closeEnd(commandPipe[0]);
    closeEnd(replyPipe[1]);
    closeEnd(report[1]);
    engineRuns = reportsRunning(report[0]);
    closeEnd(report[0]);
}

bool EngineHelper::reportsRunning(int report) {
    if (report < 0) return true;
    pollfd ready{report, POLLIN, 0};
    int polled;
    while ((polled = poll(&ready, 1, kStartWaitMs)) < 0 && errno == EINTR) {
    }
    // A start slower than that is taken to run.
    if (polled <= 0) return true;
    int err = 0;
    ssize_t n;
    while ((n = read(report, &err, sizeof err)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return true;
    platform::log("exec fail");
    platform::log("errno=%d", err);
    return false;
}

void EngineHelper::setCmd(const std::string& command) {
    reapRetired();
    const std::string text(command.c_str());
    if (!writeLine(text + '\n')) {
        int err = errno;
        platform::log("write fail");
        platform::log("errno=%d", err);
        if (!shutDown) init();
        return;
    }
    platform::log("cmd = %s", text.c_str());
}

bool EngineHelper::writeLine(const std::string& line) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    size_t sent = 0;
    while (sent < line.size()) {
        ssize_t n = write(commandPipe[1], line.data() + sent, line.size() - sent);
        if (n >= 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // The engine is not reading: wait for room, but never long.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd room{commandPipe[1], POLLOUT, 0};
        poll(&room, 1, static_cast<int>(left.count()));
    }
    return true;
}

std::string EngineHelper::getCmd() {
    reapRetired();
    char buf[kReplyMax + 1] = {};
    errno = 0;
    ssize_t n = read(replyPipe[0], buf, kReplyMax);
    if (n == 0) {
        int err = errno;
        platform::log("read kong");
        platform::log("errno=%d", err);
    }
    return std::string(buf);
}

void EngineHelper::setOptions(const std::vector<std::string>& options) {
    // A line that restarts the engine leaves the new one with none sent: once more for it.
    for (int round = 0; round < 2 && optionsSent != options; ++round) {
        optionsSent = options;
        for (const std::string& line : options) {
            setCmd(line);
            if (optionsSent != options) break;
        }
    }
}

void EngineHelper::stopthread() {}

void EngineHelper::shutdown() {
    shutDown = true;
    if (enginePid >= 0) setCmd("quit");
    endEngine(kQuitGraceMs);
}

void EngineHelper::closePipes() {
    closeEnd(commandPipe[0]);
    closeEnd(commandPipe[1]);
    closeEnd(replyPipe[0]);
    closeEnd(replyPipe[1]);
}

// An engine being replaced has failed: it is killed, and reaped now or by a later call,
// so that a restart never waits for it.
void EngineHelper::retire() {
    closePipes();
    if (enginePid < 0) return;
    kill(enginePid, SIGKILL);
    if (waitpid(enginePid, nullptr, WNOHANG) != enginePid) retired.push_back(enginePid);
    enginePid = -1;
}

void EngineHelper::reapRetired() {
    std::erase_if(retired, [](pid_t pid) {
        pid_t r = waitpid(pid, nullptr, WNOHANG);
        return r == pid || (r < 0 && errno != EINTR);
    });
}

// An engine quits on the end of its input; one that does not within `graceMs` is asked to,
// then forced.
void EngineHelper::endEngine(int graceMs) {
    closePipes();
    if (enginePid >= 0 && !reapWithin(enginePid, graceMs)) {
        kill(enginePid, SIGTERM);
        if (!reapWithin(enginePid, kTermGraceMs)) {
            kill(enginePid, SIGKILL);
            while (waitpid(enginePid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    enginePid = -1;
    for (pid_t pid : retired) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    retired.clear();
}
