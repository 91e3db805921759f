#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch.h"

// The desktop binary, offscreen or in a window of the dummy video driver, with the fake
// engine as its engine: every way out of the app ends the engine, and an engine holds no
// descriptor of the app's.
namespace {

namespace fs = std::filesystem;

// Upper bound for waiting on the app, so a fault fails the test instead of hanging it.
constexpr int kPatienceMs = 20000;

std::string slurpFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool alive(pid_t pid) { return kill(pid, 0) == 0; }

class AppRun {
  public:
    // Starts the app in `dir` with `script` and the fake engine running `steps`, with no
    // descriptor of this process but the three standard streams.
    AppRun(const fs::path& dir, const std::string& script, const std::string& steps,
           bool window = false)
        : dir_(dir) {
        std::ofstream(dir / "script.txt") << script;
        pid_ = fork();
        if (pid_ != 0) return;
        if (chdir(dir.c_str()) != 0 || !freopen("stderr.txt", "w", stderr)) _exit(126);
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("FAKE_ENGINE_SCRIPT", steps.c_str(), 1);
        setenv("FAKE_ENGINE_ECHO", "echo.txt", 1);
        setenv("FAKE_ENGINE_PIDS", "pids.txt", 1);
        const std::string bin = std::string(CHESS_BIN_DIR) + "/chess";
        std::vector<const char*> argv = {bin.c_str(), "--size",    "320x480",  "--data-dir", "data",
                                         "--engine",  FAKE_ENGINE, "--script", "script.txt"};
        if (!window) argv.push_back("--offscreen");
        argv.push_back(nullptr);
        execv(bin.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    ~AppRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }
    // The exit code, or -1 when the app did not exit by itself in time.
    int wait() {
        int status = 0;
        for (int waited = 0; waited < kPatienceMs; waited += 10) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }
    // Waits until `file` exists in the app's folder; false if it never comes.
    bool waitFor(const std::string& file) const {
        for (int waited = 0; waited < kPatienceMs; waited += 10) {
            if (fs::exists(dir_ / file)) return true;
            usleep(10000);
        }
        return false;
    }
    // The engines started so far, once there are at least `count`.
    std::vector<pid_t> engines(size_t count = 0) const {
        std::vector<pid_t> pids;
        for (int waited = 0; waited < kPatienceMs; waited += 10) {
            pids.clear();
            std::istringstream in(slurpFile(dir_ / "pids.txt"));
            for (pid_t p; in >> p;) pids.push_back(p);
            if (pids.size() >= count) break;
            usleep(10000);
        }
        return pids;
    }
    std::string log() const { return slurpFile(dir_ / "stderr.txt"); }

  private:
    fs::path dir_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

class AppExitTest : public testing::Test {
  protected:
    void SetUp() override {
        // An engine left behind by the app comes to this process, which ends it.
        // User-mode emulators refuse it; the host's own build runs these.
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
            GTEST_SKIP() << "no child subreaper here: " << std::strerror(errno);
        }
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        std::replace(name.begin(), name.end(), '/', '_');
        dir = scratchPath("appexit_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        fs::remove_all(dir);
    }
    fs::path dir;
};

struct WayOut {
    const char* name;
    const char* script;
    bool window;
    bool sigterm;  // sent once the script has written ready.png
    const char* steps;
    const char* lastRead;  // what the engine read last
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

// The main menu's first entry at 320x480 opens another screen.
const WayOut kWaysOut[] = {
    {"BackKeyOnTheMenu", "wait 2\nkey back\nwait 60\n", false, false, "read\nnoterm\npause 60000",
     "quit\n"},
    {"QuitInTheScript", "wait 2\nquit\n", false, false, "read\nnoterm\npause 60000", "quit\n"},
    {"EndOfTheScript", "wait 2\n", false, false, "read\nnoterm\npause 60000", "quit\n"},
    // The game screen says "stop" as it opens.
    {"SigtermOffscreen", "wait 2\ntap 110 312\nshot ready.png\nwait 60\n", false, true,
     "read\nnoterm\nread\npause 60000", "quit\n"},
    // A window of the dummy driver comes and goes at start, so this engine hears "stop"s
    // too; it reads to the end of its input.
    {"WindowClosedOnAnotherScreen", "wait 2\ntap 110 312\nshot ready.png\nwait 60\n", true, true,
     "noterm", "quit\n"},
    // The engine has ended by itself: the "quit" cannot be written, and no new one starts.
    {"BackKeyAfterTheEngineEnded", "wait 2\nkey back\nwait 60\n", false, false, "exit 0", ""},
};

class WaysOut : public AppExitTest, public testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, TheEngineIsToldToQuitThenEndedAndNoOtherStarts) {
    const WayOut& w = GetParam();
    AppRun app(dir, w.script, w.steps, w.window);
    if (w.sigterm) {
        ASSERT_TRUE(app.waitFor("ready.png")) << app.log();
        kill(app.pid(), SIGTERM);
    }
    ASSERT_EQ(app.wait(), 0) << app.log();
    const std::vector<pid_t> engines = app.engines(1);
    ASSERT_EQ(engines.size(), 1u) << app.log();
    EXPECT_FALSE(alive(engines[0])) << "the engine outlived the app";
    const std::string read = slurpFile(dir / "echo.txt");
    EXPECT_TRUE(read.ends_with(w.lastRead)) << read;
    if (alive(engines[0])) kill(engines[0], SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Desktop, WaysOut, testing::ValuesIn(kWaysOut),
                         [](const testing::TestParamInfo<WayOut>& i) { return i.param.name; });

// The open descriptors of `pid` as "fd -> what", but for the three standard streams.
std::vector<std::string> descriptorsBeyondStandard(pid_t pid) {
    std::vector<std::string> out;
    const fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fds, ec)) {
        const int fd = std::stoi(e.path().filename().string());
        const fs::path target = fs::read_symlink(e, ec);
        // The fake engine's own echo file is no descriptor of the app's.
        if (fd > 2 && target.filename() != "echo.txt")
            out.push_back(std::to_string(fd) + " -> " + target.string());
    }
    return out;
}

// The first engine starts during the splash, the second after a failed write once the menu
// has drawn its texts: neither holds more than its standard streams.
TEST_F(AppExitTest, AnEngineHoldsOnlyItsThreeStandardStreams) {
    AppRun app(dir, "wait 2\nbackground\nforeground\nwait 3\n", "pause 60000");
    const pid_t first = app.engines(1).at(0);
    EXPECT_EQ(descriptorsBeyondStandard(first), std::vector<std::string>{});
    kill(first, SIGKILL);  // the next command, at the background, fails and restarts it
    const std::vector<pid_t> engines = app.engines(2);
    ASSERT_EQ(engines.size(), 2u) << app.log();
    EXPECT_EQ(descriptorsBeyondStandard(engines[1]), std::vector<std::string>{});
    EXPECT_EQ(app.wait(), 0) << app.log();
}

}  // namespace
