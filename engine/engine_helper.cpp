#include "engine/engine_helper.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/log.h"

extern char** environ;

namespace {

const char kDefaultFilesDir[] = "/data/data/com.quillborne.chess/files/";
const char kEngineFile[] = "engine.exe";
constexpr size_t kReplyMax = 4095;
// How long a restart waits for the old engine at each step before pressing harder.
constexpr int kGraceMs = 100;
constexpr int kExecFailed = 127;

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

}  // namespace

EngineHelper* EngineHelper::instance = new EngineHelper();

EngineHelper* EngineHelper::GetInstance() { return instance; }

EngineHelper::EngineHelper() : path(std::string(kDefaultFilesDir) + kEngineFile) {}

EngineHelper::~EngineHelper() { endEngine(); }

void EngineHelper::setFilesDir(const std::string& dir) {
    path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kEngineFile;
}

void EngineHelper::init() {
    // A write to an engine that has died must fail with EPIPE, not end the app.
    signal(SIGPIPE, SIG_IGN);
    endEngine();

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
    // Only the app's end is non-blocking: the engine's output stays blocking so that a burst
    // larger than the pipe waits for the app instead of being dropped.
    fcntl(replyPipe[0], F_SETFL, fcntl(replyPipe[0], F_GETFL) | O_NONBLOCK);

    // Prepared before the fork: the child only makes async-signal-safe calls.
    const char* file = path.c_str();
    char arg0[] = "ok";
    char* argv[] = {arg0, nullptr};
    pid_t pid = fork();
    if (pid < 0) {
        // Left open, the command pipe would fill up and block setCmd for good.
        closePipes();
        return;
    }
    if (pid == 0) {
        if (!becomes(commandPipe[0], STDIN_FILENO) || !becomes(replyPipe[1], STDOUT_FILENO)) {
            _exit(kExecFailed);
        }
        // The app ignores it; the engine gets the usual behaviour back.
        signal(SIGPIPE, SIG_DFL);
        execve(file, argv, environ);
        _exit(kExecFailed);
    }
    enginePid = pid;
    closeEnd(commandPipe[0]);
    closeEnd(replyPipe[1]);
}

void EngineHelper::setCmd(const std::string& command) {
    const std::string text(command.c_str());
    const std::string line = text + '\n';
    size_t sent = 0;
    while (sent < line.size()) {
        ssize_t n = write(commandPipe[1], line.data() + sent, line.size() - sent);
        if (n >= 0) {
            sent += static_cast<size_t>(n);
        } else if (errno != EINTR) {
            int err = errno;
            platform::log("write fail");
            platform::log("errno=%d", err);
            init();
            return;
        }
    }
    platform::log("cmd = %s", text.c_str());
}

std::string EngineHelper::getCmd() {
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

void EngineHelper::closePipes() {
    closeEnd(commandPipe[0]);
    closeEnd(commandPipe[1]);
    closeEnd(replyPipe[0]);
    closeEnd(replyPipe[1]);
}

void EngineHelper::endEngine() {
    closePipes();
    if (enginePid < 0) return;
    // An engine quits on the end of its input; one that does not is asked to, then forced.
    if (!reapWithin(enginePid, kGraceMs)) {
        kill(enginePid, SIGTERM);
        if (!reapWithin(enginePid, kGraceMs)) {
            kill(enginePid, SIGKILL);
            while (waitpid(enginePid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    enginePid = -1;
}
