#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/scratch.h"

// The launcher binary itself, offscreen, driven by scripts.
namespace {

namespace fs = std::filesystem;

class LauncherTest : public testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests running at the same time do not share a
        // folder.
        dir =
            scratchPath("launcher_" +
                        std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // This engine ends at once, which is enough for tests that look at drawing, scripts and
        // the placed file.
        std::ofstream(dir / "fake-engine") << "#!/bin/sh\nexit 0\n";
    }
    // Runs the launcher with `script`; the exit code, and its standard error in `err`.
    int run(const std::string& script, const std::string& size = "320x480",
            const std::string& surface = "--offscreen") {
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the launcher reads it.
        std::ofstream(dir / "script.txt") << script;
        // The dummy video driver gives a window without a display.
        const std::string cmd = "cd '" + dir.string() +
                                "' && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                                CHESS_BIN_DIR + "/chess' " + surface + " --size " + size +
                                " --data-dir data --engine fake-engine --script script.txt "
                                "2> stderr.txt";
        // This is a wait status, not an exit code: an exit with 2 arrives as 512 until WEXITSTATUS
        // extracts it. A run that did not exit normally becomes -1, which no exit code can equal.
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "stderr.txt");
        std::stringstream buf;
        buf << in.rdbuf();
        err = buf.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
    // Each run() replaces this, so it describes the latest run.
    std::string err;
};

TEST_F(LauncherTest, ScriptTakesShotsAtTheWindowSizeAndPlacesTheEngine) {
    ASSERT_EQ(run("wait 0.1\ntap 100 100\ndrag 10 10 200 300 0.1\nkey menu\nshot a.png\n"
                  "background\nforeground\nshot b.png\nquit\n",
                  "768x1024"),
              0)
        << err;
    // One shot comes before the trip to the background and one after it, so both must have the
    // full window size.
    for (const char* name : {"a.png", "b.png"}) {
        SDL_Surface* shot = IMG_Load((dir / name).c_str());
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_EQ(shot->w, 768);
        EXPECT_EQ(shot->h, 1024);
        SDL_FreeSurface(shot);
    }
    const fs::path engine = dir / "data" / "files" / "engine.exe";
    EXPECT_TRUE(fs::exists(engine));
    EXPECT_EQ(access(engine.c_str(), X_OK), 0);
}

TEST_F(LauncherTest, WindowAndOffscreenDrawTheSamePixels) {
    ASSERT_EQ(run("wait 0.5\ntap 100 100\nwait 0.2\nshot off.png\nquit\n"), 0) << err;
    // An empty surface argument drops --offscreen, so the same script now draws in a window of the
    // dummy driver.
    ASSERT_EQ(run("wait 0.5\ntap 100 100\nwait 0.2\nshot win.png\nquit\n", "320x480", ""), 0)
        << err;
    SDL_Surface* off = IMG_Load((dir / "off.png").c_str());
    SDL_Surface* win = IMG_Load((dir / "win.png").c_str());
    ASSERT_TRUE(off && win);
    ASSERT_EQ(off->w, win->w);
    ASSERT_EQ(off->h, win->h);
    // The loaded images may differ in pixel format; converting both to four bytes a pixel makes
    // their rows comparable byte by byte.
    SDL_Surface* a = SDL_ConvertSurfaceFormat(off, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(win, SDL_PIXELFORMAT_ARGB8888, 0);
    int differ = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        // Counts rows, not pixels. The length stops at the visible width, since padding up to the
        // pitch may differ between equal images.
        differ += std::memcmp(ra, rb, a->w * 4) != 0;
    }
    EXPECT_EQ(differ, 0) << "rows that differ";
    for (SDL_Surface* s : {off, win, a, b}) SDL_FreeSurface(s);
}

TEST_F(LauncherTest, MalformedScriptStopsWithItsLineAndExitCodeTwo) {
    EXPECT_EQ(run("wait 0.1\ntap 100\n"), 2);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find("\"tap\" takes X Y"), std::string::npos) << err;
}

// A well-formed script that fails while running gives 1, apart from the 2 of a script that cannot
// be parsed.
TEST_F(LauncherTest, ShotThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(run("shot no/such/folder/a.png\nquit\n"), 1);
    EXPECT_NE(err.find("line 1: cannot write no/such/folder/a.png"), std::string::npos) << err;
}

// The children of `pid` with their command lines, read from /proc.
std::vector<std::string> childrenOf(pid_t pid) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        // Entries that are not processes, and processes that end during the scan, have no line to
        // read and are skipped.
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ..."; the name may hold spaces, so read after its ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        // For "12 (a b) S 7 ..." the text left to read is " S 7 ...", giving state S and parent 7.
        std::string state;
        pid_t ppid = 0;
        // State Z is a child that has ended but has not been waited for, so it does not count as
        // running.
        if (!(rest >> state >> ppid) || ppid != pid || state == "Z") continue;
        std::ifstream cmd(e.path() / "cmdline");
        std::string argv0;
        // The arguments in cmdline are separated by null bytes; reading up to the first one yields
        // argv[0].
        std::getline(cmd, argv0, '\0');
        out.push_back(argv0);
    }
    return out;
}

// The app with the real engine: the engine runs as the app's child from the splash on,
// and the main menu's back key tells it to quit and ends the app.
// Without a font that opens, no menu could be read or tapped: the launcher says so and
// ends rather than show screens without text.
TEST_F(LauncherTest, NoFontThatOpensEndsTheStartWithTheReason) {
    const fs::path res = dir / "res";
    fs::create_directories(res / "fonts");
    for (const char* folder : {"base", "hd", "ipad", "common"})
        fs::create_directory_symlink(fs::path(CHESS_RESOURCE_DIR) / folder, res / folder);
    std::ofstream(res / "fonts/broken.ttf") << "no font at all";
    std::ofstream(res / "fonts/fontmap.plist")
        << "<plist version=\"1.0\"><dict><key>default</key><string>broken.ttf</string>"
           "<key>Verdana</key><string>missing.ttf</string></dict></plist>";
    EXPECT_EQ(run("wait 2\nshot menu.png\n", "320x480", "--offscreen --resources res"), 1);
    EXPECT_NE(err.find("no font of res/fonts/fontmap.plist opens; the app cannot show its "
                       "screens and does not start"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir / "menu.png"));
}

// The app with the real engine: the engine runs as the app's child from the splash on,
// and the main menu's back key tells it to quit and ends the app.
TEST_F(LauncherTest, RealEngineRunsAsAChildAndQuitsOnTheBackKey) {
    // The wait outlasts the 2 s of sleep in the polling loop below, which needs the app alive to
    // find its child.
    std::ofstream(dir / "script.txt") << "wait 2.5\nshot menu.png\nkey back\n";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        chdir(dir.c_str());
        freopen("stderr.txt", "w", stderr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string bin = std::string(CHESS_BIN_DIR) + "/chess";
        execl(bin.c_str(), bin.c_str(), "--offscreen", "--data-dir", "data", "--script",
              "script.txt", static_cast<char*>(nullptr));
        // Reached only if the exec fails. _exit keeps this copy of the test program from going on
        // with the tests or flushing output buffers inherited from the parent.
        _exit(127);
    }
    // A child seen between its fork and its exec still carries the app's name.
    std::vector<std::string> children;
    // Polls every 10 ms, up to 200 times, until the sole child is the engine.
    for (int i = 0; i < 200 && children != std::vector<std::string>{"ok"}; ++i) {
        usleep(10000);
        children = childrenOf(pid);
    }
    EXPECT_EQ(children, std::vector<std::string>{"ok"});  // the engine's argv[0]
    int status = 0;
    // Blocks until the app has ended, so the log and the shot are complete when they are checked.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::ifstream in(dir / "stderr.txt");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
    EXPECT_NE(log.str().find("cmd = quit"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("read kong"), std::string::npos) << log.str();
    EXPECT_TRUE(fs::exists(dir / "menu.png"));
}

}  // namespace
