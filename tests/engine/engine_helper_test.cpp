#include "engine/engine_helper.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

// Upper bound for waiting on the fake engine, so a fault fails the test instead of hanging it.
constexpr int kPatienceMs = 10000;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 'a' to 'z' over and over, as the fake engine floods.
std::string flood(size_t n) {
    std::string s(n, ' ');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

size_t fileSize(const fs::path& p) {
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

std::vector<int> openDescriptors() {
    std::vector<int> fds;
    DIR* dir = opendir("/proc/self/fd");
    while (dirent* e = readdir(dir)) {
        int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && fd != dirfd(dir)) fds.push_back(fd);
    }
    closedir(dir);
    std::sort(fds.begin(), fds.end());
    return fds;
}

// One letter for each child of this process: 'Z' for a zombie, 'L' for a live one.
std::string children() {
    std::string states;
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...; comm may hold spaces, so parse after its ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t ppid = 0;
        if (rest >> state >> ppid && ppid == getpid()) states += state == 'Z' ? 'Z' : 'L';
    }
    return states;
}

// Blocks until a child has ended and tells how, leaving it for its owner to reap.
siginfo_t waitForChildExit() {
    siginfo_t info{};
    EXPECT_EQ(0, waitid(P_ALL, 0, &info, WEXITED | WNOWAIT));
    return info;
}

class EngineHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("enginelink-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_symlink(FAKE_ENGINE, dir / "engine.exe");
        setenv("FAKE_ENGINE_ECHO", echoFile().c_str(), 1);
        unsetenv("FAKE_ENGINE_SCRIPT");
        platform::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        platform::setLogSink({});
        unsetenv("FAKE_ENGINE_ECHO");
        unsetenv("FAKE_ENGINE_SCRIPT");
        fs::remove_all(dir);
    }

    fs::path echoFile() const { return dir / "echo"; }
    void script(const std::string& steps) { setenv("FAKE_ENGINE_SCRIPT", steps.c_str(), 1); }

    std::unique_ptr<EngineHelper> startEngine(const std::string& steps) {
        script(steps);
        auto engine = std::make_unique<EngineHelper>();
        engine->setFilesDir(dir.string());
        engine->init();
        return engine;
    }

    bool sawEndOfReplies() const {
        return std::find(logged.begin(), logged.end(), "read kong") != logged.end();
    }

    // Collects replies until `done` holds for them or the engine's output has ended.
    template <typename Done>
    std::string collect(EngineHelper& engine, Done done) {
        std::string got;
        for (int waited = 0; !done(got) && !sawEndOfReplies() && waited < kPatienceMs;) {
            std::string part = engine.getCmd();
            if (part.empty()) {
                usleep(1000);
                ++waited;
            }
            got += part;
        }
        return got;
    }
    std::string nextReply(EngineHelper& engine) {
        return collect(engine, [](const std::string& s) { return !s.empty(); });
    }
    std::string lines(EngineHelper& engine, long count) {
        return collect(engine, [count](const std::string& s) {
            return std::count(s.begin(), s.end(), '\n') >= count;
        });
    }

    void waitForEcho(size_t bytes) {
        for (int waited = 0; fileSize(echoFile()) < bytes && waited < kPatienceMs; ++waited) {
            usleep(1000);
        }
    }

    fs::path dir;
    std::vector<std::string> logged;
};

TEST(EngineHelperInstance, ExistsAtLoadWithoutProcessAndFindsEngineInFilesDir) {
    ASSERT_NE(nullptr, EngineHelper::instance);
    EXPECT_EQ(EngineHelper::instance, EngineHelper::GetInstance());
    EXPECT_TRUE(children().empty());
    EXPECT_EQ("/data/data/com.quillborne.chess/files/engine.exe",
              EngineHelper::GetInstance()->enginePath());

    EngineHelper engine;
    engine.setFilesDir("data/files");
    EXPECT_EQ("data/files/engine.exe", engine.enginePath());
    engine.setFilesDir("data/files/");
    EXPECT_EQ("data/files/engine.exe", engine.enginePath());
}

TEST_F(EngineHelperTest, SendsEachLineWholeWithOneNewline) {
    std::string position =
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves";
    while (position.size() < 9000) position += " g1f3 g8f6 f3g1 f6g8";
    const struct {
        std::string command;
        std::string text;
    } cases[] = {
        {"stop", "stop"},
        {"", ""},
        {position, position},
        {std::string("go\0depth 3", 10), "go"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        fs::remove(echoFile());
        logged.clear();
        auto engine = startEngine("");
        engine->setCmd(c.command);
        waitForEcho(c.text.size() + 1);
        engine.reset();  // the fake reads to the end of its input, then exits
        EXPECT_EQ(c.text + "\n", readFile(echoFile()));
        // The log keeps the line's start; the engine gets it whole.
        std::string line = "cmd = " + c.text;
        if (line.size() > platform::kMaxLogLine)
            line = line.substr(0, platform::kMaxLogLine) + " ... (cut, " +
                   std::to_string(line.size()) + " bytes)";
        EXPECT_EQ(std::vector<std::string>{line}, logged);
    }
}

TEST_F(EngineHelperTest, ReturnsWhatHasArrivedWithoutWaiting) {
    auto engine = startEngine("read\nsay bestmove e2e4 po\nread\nsay nder e7e5\\n");
    for (int i = 0; i < 3; ++i) EXPECT_EQ("", engine->getCmd());
    EXPECT_TRUE(logged.empty());

    engine->setCmd("go depth 1");
    EXPECT_EQ("bestmove e2e4 po", nextReply(*engine));
    EXPECT_EQ("", engine->getCmd());
    engine->setCmd("stop");
    EXPECT_EQ("nder e7e5\n", nextReply(*engine));
    EXPECT_EQ((std::vector<std::string>{"cmd = go depth 1", "cmd = stop"}), logged);
}

TEST_F(EngineHelperTest, ReadsLongReplyInPiecesThenReportsEndOnEveryRead) {
    auto engine = startEngine("flood 5000\nexit 0");
    waitForChildExit();
    const std::string all = flood(5000);
    EXPECT_EQ(all.substr(0, 4095), engine->getCmd());
    EXPECT_EQ(all.substr(4095), engine->getCmd());
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ("", engine->getCmd());
    EXPECT_EQ("", engine->getCmd());
    EXPECT_EQ((std::vector<std::string>{"read kong", "errno=0", "read kong", "errno=0"}), logged);
}

TEST_F(EngineHelperTest, OutputLargerThanThePipeWaitsForTheApp) {
    auto engine = startEngine("flood 300000");
    const std::string all = flood(300000);
    EXPECT_EQ(all, collect(*engine, [&](const std::string& s) { return s.size() >= all.size(); }));
    EXPECT_FALSE(sawEndOfReplies());
}

TEST_F(EngineHelperTest, WriteToEndedEngineStartsAFreshOneWithoutResending) {
    auto engine = startEngine("exit 0");
    waitForChildExit();
    script("read\nsay readyok\\n");
    engine->setCmd("go depth 15");
    EXPECT_EQ((std::vector<std::string>{"write fail", "errno=32"}), logged);

    engine->setCmd("isready");
    EXPECT_EQ("readyok\n", nextReply(*engine));
    EXPECT_EQ("isready\n", readFile(echoFile()));
    EXPECT_EQ(logged.back(), "cmd = isready");
    EXPECT_EQ("L", children());
}

// Options go to a process once: the same set again sends nothing, another set goes whole,
// and a new process has been sent none.
TEST_F(EngineHelperTest, OptionsGoOnceToEachProcess) {
    const std::vector<std::string> rated{"setoption name A value 1", "setoption name B value 2"},
        full{"setoption name A value 0"};
    auto engine = startEngine("");
    EXPECT_TRUE(engine->sentOptions().empty());
    engine->setOptions(rated);
    engine->setOptions(rated);
    engine->setOptions(full);
    engine->setOptions(full);
    engine->setCmd("isready");
    const std::string first = rated[0] + "\n" + rated[1] + "\n" + full[0] + "\nisready\n";
    waitForEcho(first.size());
    EXPECT_EQ(first, readFile(echoFile()));
    EXPECT_EQ(full, engine->sentOptions());

    engine->init();
    EXPECT_TRUE(engine->sentOptions().empty());
    engine->setOptions(full);
    waitForEcho(first.size() + full[0].size() + 1);
    EXPECT_EQ(first + full[0] + "\n", readFile(echoFile()));
}

// A write that fails on the way starts a new engine, which gets the whole set.
TEST_F(EngineHelperTest, OptionsGoWholeToTheEngineAFailedWriteStarts) {
    auto engine = startEngine("exit 0");
    waitForChildExit();
    script("");
    const std::vector<std::string> options{"setoption name A value 1", "setoption name B value 2"};
    engine->setOptions(options);
    const std::string sent = options[0] + "\n" + options[1] + "\n";
    waitForEcho(sent.size());
    EXPECT_EQ(sent, readFile(echoFile()));
    EXPECT_EQ(options, engine->sentOptions());
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "write fail"), 1);
}

TEST_F(EngineHelperTest, EngineHoldsOnlyItsOwnPipesAndDefaultSignals) {
    auto engine = std::make_unique<EngineHelper>();
    engine->setFilesDir(dir.string());
    script("argv\nfds\nsigpipe");
    for (int start = 0; start < 2; ++start) {
        // What an engine may rightly hold: its two pipes and what this process lets children
        // inherit.
        std::string expected = "fds 0 1";
        for (int fd : openDescriptors()) {
            if (fd > 1 && !(fcntl(fd, F_GETFD) & FD_CLOEXEC))
                expected.append(" ").append(std::to_string(fd));
        }
        engine->init();
        EXPECT_EQ("argv ok\n" + expected + "\nsigpipe default\n", lines(*engine, 3));
    }
}

TEST_F(EngineHelperTest, WorksWhenTheAppHasNoStandardInput) {
    const int savedStdin = dup(STDIN_FILENO);
    close(STDIN_FILENO);
    auto engine = startEngine("read\nsay readyok\\n");
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    engine->setCmd("isready");
    EXPECT_EQ("readyok\n", nextReply(*engine));
}

TEST_F(EngineHelperTest, RestartsLeaveNoDescriptorOrZombie) {
    const auto before = openDescriptors();
    {
        auto engine = startEngine("");
        const auto running = openDescriptors();
        EXPECT_EQ(before.size() + 2, running.size());
        // Engines that quit at the end of input alternate with ones that have already quit;
        // then one that ignores its input and one that also ignores SIGTERM.
        for (int i = 0; i < 100; ++i) {
            script(i % 2 ? "" : "exit 3");
            engine->init();
        }
        for (const char* steps : {"pause 60000", "noterm\npause 60000", ""}) {
            script(steps);
            engine->init();
        }
        EXPECT_EQ(running, openDescriptors());
        // The engines replaced were killed without waiting; the link's next calls reap them.
        for (int waited = 0; children() != "L" && waited < kPatienceMs; ++waited) {
            engine->getCmd();
            usleep(1000);
        }
        EXPECT_EQ("L", children());
    }
    EXPECT_EQ(before, openDescriptors());
    EXPECT_TRUE(children().empty());
}

// The link knows at once that nobody will answer, and says why.
TEST_F(EngineHelperTest, UnrunnableEngineFileLeavesASilentEngine) {
    fs::remove(dir / "engine.exe");
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "not executable" : "missing");
        if (present) std::ofstream(dir / "engine.exe") << "#!/bin/sh\n";
        logged.clear();
        auto engine = startEngine("");
        EXPECT_FALSE(engine->hasEngine());
        siginfo_t end = waitForChildExit();
        EXPECT_EQ(CLD_EXITED, end.si_code);
        EXPECT_EQ(127, end.si_status);
        EXPECT_EQ("", engine->getCmd());
        const std::string why = "errno=" + std::to_string(present ? EACCES : ENOENT);
        EXPECT_EQ((std::vector<std::string>{"exec fail", why, "read kong", "errno=0"}), logged);
        fs::remove(dir / "engine.exe");
    }
    // An engine in place again is found by the next start.
    fs::create_symlink(FAKE_ENGINE, dir / "engine.exe");
    logged.clear();
    auto engine = startEngine("read\nsay readyok\\n");
    EXPECT_TRUE(engine->hasEngine());
    engine->setCmd("isready");
    EXPECT_EQ("readyok\n", nextReply(*engine));
}

TEST_F(EngineHelperTest, WithoutDescriptorsNoEngineStartsAndTheNextWriteRetries) {
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    const int lowestFree = dup(0);
    close(lowestFree);
    rlimit none = saved;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &none));
    auto engine = startEngine("read\nsay readyok\\n");
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ((std::vector<std::string>{"pipein fail", "pipeout fail"}), logged);
    EXPECT_TRUE(children().empty());

    engine->setCmd("uci");
    engine->setCmd("isready");
    EXPECT_EQ((std::vector<std::string>{"pipein fail", "pipeout fail", "write fail", "errno=9",
                                        "cmd = isready"}),
              logged);
    EXPECT_EQ("readyok\n", nextReply(*engine));
}

// An engine that stops reading fills its pipe; the write that no longer fits fails soon and
// restarts the engine instead of blocking the app for good.
TEST_F(EngineHelperTest, AWriteTheEngineDoesNotTakeFailsAndRestartsIt) {
    auto engine = startEngine("pause 60000");
    script("read\nsay readyok\\n");
    const std::string position = "position startpos moves" + std::string(1000, ' ');
    int sent = 0;
    for (; sent < 1000 && std::find(logged.begin(), logged.end(), "write fail") == logged.end();
         ++sent) {
        engine->setCmd(position);
    }
    ASSERT_LT(sent, 1000);
    EXPECT_EQ(logged[logged.size() - 2], "write fail");
    EXPECT_EQ(logged.back(), "errno=" + std::to_string(ETIMEDOUT));
    engine->setCmd("isready");
    EXPECT_EQ("readyok\n", nextReply(*engine));
}

TEST_F(EngineHelperTest, ShutdownSendsQuitThenEndsAndReapsEvenAStubbornEngine) {
    const struct {
        const char* what;
        const char* steps;
        const char* read;
        std::vector<std::string> log;
    } cases[] = {
        {"quits", "read\nsay bye\\n\nexit 0", "quit\n", {"cmd = quit"}},
        {"ignores quit, end of input and SIGTERM",
         "read\nnoterm\npause 60000",
         "quit\n",
         {"cmd = quit"}},
        {"has already ended", "exit 0", "", {"write fail", "errno=32"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(echoFile());
        auto engine = startEngine(c.steps);
        engine->stopthread();
        if (std::string(c.steps) == "exit 0") waitForChildExit();
        logged.clear();
        engine->shutdown();
        EXPECT_EQ(c.log, logged);
        EXPECT_EQ(c.read, readFile(echoFile()));
        EXPECT_TRUE(children().empty());
        // Nothing starts an engine again but init.
        engine->setCmd("stop");
        EXPECT_TRUE(children().empty());
        EXPECT_EQ(logged.back(), "errno=" + std::to_string(EBADF));
    }
}

// An app killed outright (no destructor, no shutdown) still takes its engine with it, even
// one that would never end by itself.
TEST_F(EngineHelperTest, TheEngineEndsWithAnAppKilledOutright) {
    // Orphans come to this process, so it sees whether the engine outlives its app.
    // User-mode emulators refuse it; the host's own build runs these.
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        GTEST_SKIP() << "no child subreaper here: " << std::strerror(errno);
    }
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    pid_t app = fork();
    ASSERT_GE(app, 0);
    if (app == 0) {
        close(ready[0]);
        auto engine = startEngine("noterm\nsay up\npause 60000");
        if (nextReply(*engine) != "up" || write(ready[1], "r", 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    close(ready[0]);
    kill(app, SIGKILL);
    ASSERT_EQ(app, waitpid(app, nullptr, 0));
    // The engine, now this process's child, is ended by the kernel at once.
    siginfo_t end = waitForChildExit();
    EXPECT_EQ(CLD_KILLED, end.si_code);
    EXPECT_EQ(SIGKILL, end.si_status);
    waitpid(end.si_pid, nullptr, 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
