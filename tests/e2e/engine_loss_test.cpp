// The desktop app losing its engine: none to place, a file that does not run, or the real
// engine killed while it ponders. The app runs on, says so where it must wait in vain,
// and the game goes on.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include "e2e_fixture.h"

using shots::tapMove;

namespace {

// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> pids;
    DIR* proc = opendir("/proc");
    while (dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        if (pid <= 0) continue;
        std::istringstream stat(slurp("/proc/" + std::string(e->d_name) + "/stat"));
        // pid (name) state ppid: the name may hold spaces, so the fields after its ')'.
        std::string line = stat.str();
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) pids.push_back(pid);
    }
    closedir(proc);
    return pids;
}

}  // namespace

// With no engine to place the launcher says so, and the game screen, waiting for an answer
// that cannot come, shows the restart message over the board with the user's move on it.
TEST_F(EndToEnd, WithoutAnEngineTheAppRunsOnAndSaysSo) {
    storePreferences();
    AppStart start = realEngine();
    start.engine = (dir / "no-such-engine").string();
    ASSERT_EQ(play(kToTheGame + tapMove("e2", "e4") +
                       "wait 15\nshot waiting.png\ntap 240 400\nwait 0.2\nshot dismissed.png\n",
                   start),
              0)
        << log();
    const std::string out = log();
    EXPECT_NE(out.find("launcher: no engine program at " + start.engine +
                       "; the app runs without an engine"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Eorror: Engine Restart"), std::string::npos) << out;
    auto waiting = shot("waiting.png");
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(shots::messageBoxShown(waiting.get()));
    EXPECT_EQ(shots::occupiedOf(waiting.get(), "e1 e6 e7 g8"), "e1 e7 g8");
    // A tap takes the message away; under it the user's move stands.
    auto dismissed = shot("dismissed.png");
    ASSERT_TRUE(dismissed);
    EXPECT_FALSE(shots::messageBoxShown(dismissed.get()));
    EXPECT_EQ(shots::occupiedOf(dismissed.get(), "e2 e4 e7"), "e4 e7");
    // Nothing was answered, so nothing but the clocks was stored.
    platform::Preferences p = stored();
    EXPECT_EQ(p.getString("save", "?"), "?");
    EXPECT_GT(p.getInteger("btime", 0), 10);
}

// The game waits for an engine that is not there, and the back key leaves it at once;
// the game opened again is the one stored before the move nobody answered.
TEST_F(EndToEnd, WithoutAnEngineTheBackKeyLeavesTheWaitingGame) {
    storePreferences();
    AppStart start = realEngine();
    start.engine = (dir / "no-such-engine").string();
    ASSERT_EQ(play(kToTheGame + tapMove("e2", "e4") +
                       "wait 1\nshot waiting.png\nkey back\nwait 0.5\ntap 150 520\nwait 1\n"
                       "shot again.png\n",
                   start),
              0)
        << log();
    auto waiting = shot("waiting.png");
    auto again = shot("again.png");
    ASSERT_TRUE(waiting && again);
    EXPECT_EQ(shots::occupiedOf(waiting.get(), "e2 e4"), "e4");
    EXPECT_EQ(shots::occupiedOf(again.get(), "e2 e4"), "e2");
    EXPECT_FALSE(shots::messageBoxShown(again.get()));
    EXPECT_NE(log().find("exec fail"), std::string::npos) << log();
}

// A file in the engine's place that cannot be run: the app plays on, its frames and
// clocks never waiting on the engine link.
TEST_F(EndToEnd, AnEngineThatDoesNotRunLeavesTheAppRunning) {
    storePreferences();
    const std::string file = (dir / "not-a-program").string();
    std::ofstream(file) << "this is no program\n";
    chmod(file.c_str(), 0644);
    AppStart start = realEngine();
    start.engine = file;
    ASSERT_EQ(play(kToTheGame + tapMove("e2", "e4") + "wait 3\nshot waiting.png\n", start), 0)
        << log();
    auto waiting = shot("waiting.png");
    ASSERT_TRUE(waiting);
    EXPECT_EQ(shots::occupiedOf(waiting.get(), "e2 e4"), "e4");
    EXPECT_FALSE(shots::messageBoxShown(waiting.get()));  // the first restart comes at 14 s
    const std::string out = log();
    EXPECT_NE(out.find("write fail"), std::string::npos) << out;
    EXPECT_GE(stored().getInteger("btime", 0), 2);
}

// The real engine killed while it ponders on the expected reply: the user's next move
// cannot be told to it, a new engine gets the whole game, and answers.
TEST_F(EndToEnd, TheRealEngineKilledWhilePonderingIsReplacedAtTheNextMove) {
    storePreferences();
    AppRun app(dir,
               kToTheGame + tapMove("e2", "e4") + "wait 2\nshot pondering.png\nwait 1\n" +
                   tapMove("d2", "d4") + "wait 3\nshot after.png\n",
               realEngine());
    ASSERT_TRUE(app.waitFor("pondering.png")) << app.log();
    const std::vector<pid_t> engines = childrenOf(app.pid());
    ASSERT_EQ(engines.size(), 1u) << app.log();
    ASSERT_EQ(kill(engines[0], SIGKILL), 0);
    ASSERT_EQ(app.wait(), 0) << app.log();
    const std::string out = app.log();
    EXPECT_NE(out.find("write fail"), std::string::npos) << out;
    EXPECT_EQ(out.find("Eorror: Engine Restart"), std::string::npos) << out;
    const std::string list = stored().getString("showsave", "?");
    EXPECT_EQ(list.rfind(" 1.e4 ", 0), 0u) << list;
    EXPECT_NE(list.find(" 2.d4 "), std::string::npos) << list;
    auto after = shot("after.png");
    ASSERT_TRUE(after);
    EXPECT_EQ(shots::occupiedOf(after.get(), "d2 e2 e1"), "e1");
    EXPECT_FALSE(shots::messageBoxShown(after.get()));
}
