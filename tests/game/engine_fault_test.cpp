// The game screen when its engine dies: killed during a search, while pondering and during
// a hint, or never there at all. Each time the screen says so or carries on by itself, and
// the game goes on from the position it had.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/log.h"
#include "platform/message_box.h"
#include "tests/fixtures/game_fixture.h"
#include "tests/fixtures/screen_stand_ins.h"

namespace {

const std::string kPrintout = "\\nCheckers:\\nLegal moves: a7a6\\n";
const std::string kStartLine = std::string("position fen ") + kStart + " moves";
// An engine just started (under an emulator, slowly) gets this much real time for every
// 0.1 s of the screen's, so that it answers well before the poller's restart.
constexpr useconds_t kFreshEnginePauseUs = 20000;

class EngineFaultTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        setenv("FAKE_ENGINE_PIDS", dir.file("pids.txt").c_str(), 1);
        setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        unsetenv("FAKE_ENGINE_PIDS");
        GameScreenTest::TearDown();
    }

    std::vector<pid_t> engines() {
        std::vector<pid_t> pids;
        std::istringstream in(slurp(dir.file("pids.txt")));
        for (pid_t p; in >> p;) pids.push_back(p);
        return pids;
    }
    // SIGKILL to the engine running now; returns once it has died (it stays for the
    // engine link to reap).
    void killEngine() {
        for (int i = 0; i < 200 && engines().empty(); ++i) usleep(5000);
        ASSERT_FALSE(engines().empty());
        const pid_t pid = engines().back();
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        siginfo_t info{};
        ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    }
    // The engines started from now on answer as `script` says.
    static void nextEnginesSay(const std::string& script) {
        setenv("FAKE_ENGINE_SCRIPT", script.c_str(), 1);
    }
    // Runs the poller of `interval` for `polls` polls.
    static void polls(int polls, float interval) {
        for (int i = 0; i < polls; ++i) step(interval);
    }
    int restartBoxes() const {
        return static_cast<int>(std::count(logged.begin(), logged.end(), "Eorror: Engine Restart"));
    }
    bool boxShown() {
        return Director::shared().runningScene()->getChildByTag(kMessageBoxTag) != nullptr;
    }
    std::string sentToEngines() { return slurp(dir.file("echo.txt")); }

    std::vector<std::string> logged;
};

}  // namespace

TEST_F(EngineFaultTest, KilledDuringASearchTheTurnIsAskedAgainOfANewEngine) {
    GameScene* g = openGame();
    tapSquare("e2");
    tapSquare("e4");
    sentOnce("go depth 15\n");
    killEngine();
    // The first "stop" (poll 16) cannot be written and starts a (silent) engine without a
    // word; poll 20 starts another and asks it for the same turn.
    polls(19, 0.7f);
    EXPECT_EQ(restartBoxes(), 0);
    EXPECT_TRUE(g->engineBusy());
    nextEnginesSay(answerAfter(3, kPrintout + "bestmove e7e5 ponder g1f3\\n"));
    polls(1, 0.7f);
    EXPECT_EQ(restartBoxes(), 1);
    EXPECT_TRUE(boxShown());
    awaitEngine(kFreshEnginePauseUs);
    EXPECT_FALSE(g->engineBusy());
    EXPECT_EQ(letter("e5"), 'p');
    EXPECT_EQ(letter("e4"), 'P');
    EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
    EXPECT_EQ(g->moveListText(), " 1.e4 e5");
    EXPECT_EQ(labelText(GameScene::kStatusTag), "White to move");  // the user's turn
    EXPECT_NE(stored("save").find("/4p3/4P3/"), std::string::npos) << stored("save");
    // The engine started for the failed "stop" hears the later ones, if it lives long enough
    // to read them.
    const std::string sent = sentOnce(kStartLine + " e2e4 e7e5 g1f3\ngo ponder\n");
    EXPECT_EQ(sent.find("go depth 15", sent.find("go depth 15") + 1), sent.rfind("go depth 15"));
    EXPECT_TRUE(sent.ends_with("\n" + kStartLine + " e2e4\nd\ngo depth 15\n" + kStartLine +
                               " e2e4 e7e5 g1f3\ngo ponder\n"))
        << sent;
    // The box goes on a tap, and the user plays on.
    tap({240, 400});
    EXPECT_FALSE(boxShown());
    tapSquare("g1");
    tapSquare("f3");
    EXPECT_EQ(letter("f3"), 'N');
}

// The user's move after the engine died while pondering: a move other than the expected
// reply starts with "stop", whose failed write brings a new engine that gets the whole
// position; the expected reply's "ponderhit" fails the same way, and as the new engine
// knows no position the turn is asked again at the poller's restart.
TEST_F(EngineFaultTest, KilledWhilePonderingTheUsersMoveIsAnsweredByANewEngine) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        char piece;
        int boxes;
        std::string firstLine;  // what the answering engine reads first
    } cases[] = {
        {"another move", "d2", "d4", 'P', 0, kStartLine + " e2e4 e7e5 d2d4\nd\ngo depth 15\n"},
        {"the expected reply", "g1", "f3", 'N', 1,
         "stop\n" + kStartLine + " e2e4 e7e5 g1f3\nd\ngo depth 15\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.file("echo.txt"));
        std::filesystem::remove(dir.file("pids.txt"));
        logged.clear();
        Preferences::shared().setString("save", kStart);
        GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove e7e5 ponder g1f3\\n"));
        tapSquare("e2");
        tapSquare("e4");
        awaitEngine(kFreshEnginePauseUs);
        ASSERT_EQ(g->ponderMove(), "g1f3");
        sentOnce("go ponder\n");
        killEngine();
        const int lines = c.boxes ? 4 : 3;
        const std::string answer = answerAfter(lines, kPrintout + "bestmove b8c6 ponder f1c4\\n");
        // After a ponder hit the engine that the failed write starts hears only "d" and
        // "stop"s; the one of the restart gets the answer to give.
        nextEnginesSay(c.boxes ? "" : answer);
        tapSquare(c.from);
        tapSquare(c.to);
        if (c.boxes) {
            nextEnginesSay(answer);
            polls(20, 0.5f);
        }
        awaitEngine(kFreshEnginePauseUs);
        EXPECT_EQ(restartBoxes(), c.boxes);
        EXPECT_FALSE(g->engineBusy());
        EXPECT_EQ(letter("c6"), 'n');
        EXPECT_EQ(letter(c.to), c.piece);
        EXPECT_EQ(g->ponderMove(), "f1c4");
        EXPECT_FALSE(g->ponderHit());
        const std::string sent = sentOnce(" b8c6 f1c4\ngo ponder\n");
        EXPECT_NE(sent.find(c.firstLine + kStartLine), std::string::npos) << sent;
        EXPECT_NE(stored("save").find("/2n5/"), std::string::npos) << stored("save");
    }
}

TEST_F(EngineFaultTest, KilledDuringAHintTheHintIsSearchedAgainByANewEngine) {
    GameScene* g = openGame();
    Node* hint = g->stepMenu()->children()[3].get();
    tap(hint->position());
    ASSERT_TRUE(g->engineBusy());
    sentOnce("go movetime 4000\nd\n");
    killEngine();
    // Poll 13's "stop" starts a silent engine; poll 18 starts the one that answers.
    polls(17, 0.3f);
    EXPECT_EQ(restartBoxes(), 0);
    nextEnginesSay(answerAfter(4, kPrintout + "bestmove d2d4 ponder d7d5\\n"));
    polls(1, 0.3f);
    EXPECT_EQ(restartBoxes(), 1);
    EXPECT_TRUE(g->engineBusy());
    awaitEngine(kFreshEnginePauseUs);
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightFromTag)->position(), at("d2"));
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightToTag)->position(), at("d4"));
    EXPECT_EQ(letter("d2"), 'P');  // shown, not played
    EXPECT_TRUE(g->engineMoves().empty());
    EXPECT_EQ(labelText(GameScene::kStatusTag), "White to move");
    EXPECT_TRUE(sentOnce("go movetime 4000\nd\nstop")
                    .ends_with("stop\n" + kStartLine + "\ngo movetime 4000\nd\n"));
    EXPECT_EQ(stored("save"), "?");  // a hint stores nothing
}

// What can stand in the engine's place, none of which runs.
struct Unrunnable {
    const char* name;
    void (*place)(const std::string& file);
};
const Unrunnable kUnrunnable[] = {
    {"missing", [](const std::string& file) { std::filesystem::remove(file); }},
    {"not executable",
     [](const std::string& file) {
         std::filesystem::remove(file);
         std::filesystem::copy_file(FAKE_ENGINE, file);
         chmod(file.c_str(), 0644);
     }},
    {"not a program",
     [](const std::string& file) {
         std::filesystem::remove(file);
         std::ofstream(file) << "\x7f"
                                "ELF garbage";
         chmod(file.c_str(), 0755);
     }},
};

// An engine file that is missing or cannot be run: the app goes on, shows the restart
// message for every turn it waits for in vain, keeps the user's move, and plays on once
// a working engine is in place.
TEST_F(EngineFaultTest, WithoutARunnableEngineTheAppSaysSoAndPlaysOnOnceOneIsThere) {
    const std::string engineFile = dir.file("files/engine.exe");
    for (const Unrunnable& c : kUnrunnable) {
        SCOPED_TRACE(c.name);
        logged.clear();
        std::filesystem::remove(dir.file("echo.txt"));
        Preferences::shared().setString("save", kStart);
        c.place(engineFile);
        GameScene* g = openGame();
        ASSERT_NE(g, nullptr);
        tapSquare("e2");
        tapSquare("e4");
        polls(40, 0.7f);
        EXPECT_EQ(restartBoxes(), 2);
        EXPECT_TRUE(boxShown());
        EXPECT_TRUE(g->engineBusy());
        EXPECT_EQ(letter("e4"), 'P');
        EXPECT_EQ(labelText(GameScene::kStatusTag).rfind("Black is thinking", 0), 0u);
        // The clock of the side to move runs on.
        const std::string clock = labelText(GameScene::kBlackClockTag);
        step(1);
        EXPECT_NE(labelText(GameScene::kBlackClockTag), clock);
        EXPECT_TRUE(sentToEngines().empty());

        std::filesystem::remove(engineFile);
        std::filesystem::create_symlink(FAKE_ENGINE, engineFile);
        nextEnginesSay(answerAfter(3, kPrintout + "bestmove e7e5 ponder g1f3\\n"));
        polls(20, 0.7f);
        awaitEngine(kFreshEnginePauseUs);
        EXPECT_FALSE(g->engineBusy());
        EXPECT_EQ(letter("e5"), 'p');
        EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
        unsetenv("FAKE_ENGINE_SCRIPT");
    }
}

// Waiting for an engine that cannot run never ends, so home and the back key leave the
// game all the same, as they do while an engine that runs thinks.
TEST_F(EngineFaultTest, WithoutARunnableEngineHomeAndTheBackKeyStillLeave) {
    const std::string engineFile = dir.file("files/engine.exe");
    const Vec2 home{0.15f * 480, 0.95f * 800};
    for (const Unrunnable& c : kUnrunnable) {
        SCOPED_TRACE(c.name);
        c.place(engineFile);
        for (bool byKey : {true, false}) {
            Preferences::shared().setString("save", kStart);
            GameScene* g = openGame();
            ASSERT_NE(g, nullptr);
            EXPECT_FALSE(EngineHelper::GetInstance()->hasEngine());
            tapSquare("e2");
            tapSquare("e4");
            polls(2, 0.7f);
            ASSERT_TRUE(g->engineBusy());
            if (byKey)
                Director::shared().handleBackKey();
            else
                tap(home);
            Director::shared().tick(1.f / 60);
            EXPECT_EQ(game(), nullptr) << (byKey ? "back key" : "home");
            EXPECT_EQ(standInScreen(), "main menu");
        }
    }
    std::filesystem::remove(engineFile);
    std::filesystem::create_symlink(FAKE_ENGINE, engineFile);
    nextEnginesSay("");
    GameScene* g = openGame();
    EXPECT_TRUE(EngineHelper::GetInstance()->hasEngine());
    tapSquare("e2");
    tapSquare("e4");
    polls(2, 0.7f);
    ASSERT_TRUE(g->engineBusy());
    // Leaving works while a runnable engine thinks too.
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(standInScreen(), "main menu");
    unsetenv("FAKE_ENGINE_SCRIPT");
}
