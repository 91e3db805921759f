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

#include "tests/fixtures/app_run.h"
#include "tests/fixtures/scratch.h"

// The desktop binary, offscreen or in a window of the dummy video driver, with the fake
// engine as its engine: every way out of the app ends the engine, and an engine holds no
// descriptor of the app's.
namespace {

namespace fs = std::filesystem;

bool alive(pid_t pid) { return kill(pid, 0) == 0; }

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
    AppRun app(dir, w.script,
               {.engine = FAKE_ENGINE,
                .fakeSteps = w.steps,
                .size = "320x480",
                .window = w.window,
                .resources = ""});
    if (w.sigterm) {
        ASSERT_TRUE(app.waitFor("ready.png")) << app.log();
        kill(app.pid(), SIGTERM);
    }
    ASSERT_EQ(app.wait(), 0) << app.log();
    const std::vector<pid_t> engines = app.engines(1);
    ASSERT_EQ(engines.size(), 1u) << app.log();
    EXPECT_FALSE(alive(engines[0])) << "the engine outlived the app";
    const std::string read = slurp(dir / "echo.txt");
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
    AppRun app(dir, "wait 2\nbackground\nforeground\nwait 3\n",
               {.engine = FAKE_ENGINE,
                .fakeSteps = "pause 60000",
                .size = "320x480",
                .window = false,
                .resources = ""});
    const pid_t first = app.engines(1).at(0);
    EXPECT_EQ(descriptorsBeyondStandard(first), std::vector<std::string>{});
    kill(first, SIGKILL);  // the next command, at the background, fails and restarts it
    const std::vector<pid_t> engines = app.engines(2);
    ASSERT_EQ(engines.size(), 2u) << app.log();
    EXPECT_EQ(descriptorsBeyondStandard(engines[1]), std::vector<std::string>{});
    EXPECT_EQ(app.wait(), 0) << app.log();
}

}  // namespace
