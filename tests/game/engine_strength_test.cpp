// The strength the game tells the engine, through the fake engine: a rated level's options
// before its search, again after a change of level or of engine process, none of a ponder
// search at an older level taken, and a hint at full strength with the level told again after.
#include <climits>
#include <filesystem>
#include <functional>

#include "app/prefs.h"
#include "platform/log.h"
#include "tests/fixtures/game_fixture.h"

namespace {

const std::string kPrintout = "\\nCheckers:\\nLegal moves: a7a6\\n";
const std::string kStartLine = std::string("position fen ") + kStart + " moves";

std::string rated(int rating) {
    return "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value " +
           std::to_string(rating) + "\n";
}
const std::string kFull = "setoption name UCI_LimitStrength value false\n";

class EngineStrengthTest : public GameScreenTest {
  protected:
    void play(const char* from, const char* to) {
        tapSquare(from);
        tapSquare(to);
    }
    Node* hintButton() { return game()->stepMenu()->children()[3].get(); }
};

}  // namespace

TEST_F(EngineStrengthTest, ARatedLevelIsToldFirstAndAHintSearchesAtFullStrength) {
    Preferences::shared().setInteger("diffcult", 1200);
    GameScene* g = openGame(answerAfter(6, kPrintout + "bestmove e7e5 ponder g1f3\\n") + "\n" +
                            answerAfter(7, kPrintout + "bestmove g1f3 ponder b8c6\\n"));
    play("e2", "e4");
    awaitEngine();
    ASSERT_EQ(g->ponderMove(), "g1f3");
    // The expected reply of a rated level is no hint: the hint searches, the ponder ends.
    tap(hintButton()->position());
    EXPECT_TRUE(g->engineBusy());
    awaitEngine();
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightFromTag)->position(), at("g1"));
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightToTag)->position(), at("f3"));
    EXPECT_TRUE(g->ponderMove().empty());
    // The next search is at the level again, even for the move the ponder expected.
    play("g1", "f3");
    EXPECT_FALSE(g->ponderHit());
    const std::string turn3 =
        "stop\n" + rated(1200) + kStartLine + " e2e4 e7e5 g1f3\nd\ngo depth 15\n";
    EXPECT_EQ(sentOnce(turn3), "stop\n" + rated(1200) + kStartLine + " e2e4\nd\ngo depth 15\n" +
                                   kStartLine + " e2e4 e7e5 g1f3\ngo ponder\n" + "stop\n" + kFull +
                                   kStartLine + " e2e4 e7e5\ngo movetime 4000\nd\n" + turn3);
}

// A level chosen while the engine ponders at the one before: the user's move, even the
// expected one, gets a new search at the new level.
TEST_F(EngineStrengthTest, ALevelChosenDuringTheGameTakesTheNextSearch) {
    GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove e7e5 ponder g1f3\\n") + "\n" +
                            answerAfter(8, kPrintout + "bestmove b8c6 ponder f1c4\\n"));
    play("e2", "e4");
    awaitEngine();
    prefs::setStrength(800);
    play("g1", "f3");
    EXPECT_FALSE(g->ponderHit());
    awaitEngine();
    ASSERT_EQ(g->ponderMove(), "f1c4");
    prefs::setStrength(15);
    play("f1", "c4");
    EXPECT_FALSE(g->ponderHit());
    const std::string turn3 =
        "stop\n" + kFull + kStartLine + " e2e4 e7e5 g1f3 b8c6 f1c4\nd\ngo depth 15\n";
    // A fresh engine plays at full strength and is told nothing for it.
    EXPECT_EQ(sentOnce(turn3), "stop\n" + kStartLine + " e2e4\nd\ngo depth 15\n" + kStartLine +
                                   " e2e4 e7e5 g1f3\ngo ponder\n" + "stop\n" + rated(800) +
                                   kStartLine + " e2e4 e7e5 g1f3\nd\ngo depth 15\n" + kStartLine +
                                   " e2e4 e7e5 g1f3 b8c6 f1c4\ngo ponder\n" + turn3);
}

TEST_F(EngineStrengthTest, ANewEngineProcessIsToldTheLevelAgain) {
    setLogSink([](const std::string&) {});
    Preferences::shared().setInteger("diffcult", 1000);
    GameScene* g = openGame();  // an engine that never answers
    play("e2", "e4");
    for (int poll = 1; poll <= 20; ++poll) step(0.7f);
    setLogSink({});
    EXPECT_TRUE(g->engineBusy());
    const std::string turn = rated(1000) + kStartLine + " e2e4\nd\ngo depth 15\n";
    const std::string sent = sentOnce(turn, 2);
    EXPECT_TRUE(sent.starts_with("stop\n" + turn)) << sent;
    EXPECT_TRUE(sent.ends_with(turn)) << sent;
    EXPECT_NE(sent.find(turn), sent.rfind(turn)) << sent;  // told once to each engine
}

// A strength stored by the app before the rated levels (a depth) keeps its meaning; a rated
// level reads back; whatever else a file holds is read as the nearest level.
TEST_F(EngineStrengthTest, AStoredStrengthIsPlayedAsWhatItMeans) {
    struct Case {
        const char* what;
        std::function<void()> store;
        std::string options, go;
    };
    auto integer = [](int v) { return [v] { Preferences::shared().setInteger("diffcult", v); }; };
    const Case cases[] = {
        {"depth 7", integer(7), "", "go depth 7"},
        {"depth 3", integer(3), "", "go depth 3"},
        {"rating 600", integer(600), rated(600), "go depth 15"},
        {"rating 2000", integer(2000), rated(2000), "go depth 15"},
        {"1299", integer(1299), rated(1200), "go depth 15"},
        {"2", integer(2), "", "go depth 3"},
        {"599", integer(599), "", "go depth 15"},
        {"INT_MIN", integer(INT_MIN), "", "go depth 3"},
        {"INT_MAX", integer(INT_MAX), rated(2000), "go depth 15"},
        {"text 1400", [] { Preferences::shared().setString("diffcult", "1400"); }, rated(1400),
         "go depth 15"},
        {"text", [] { Preferences::shared().setString("diffcult", "strong\n"); }, "",
         "go depth 15"},
        {"real", [] { Preferences::shared().setFloat("diffcult", 800.75f); }, rated(800),
         "go depth 15"},
        {"true", [] { Preferences::shared().setBool("diffcult", true); }, "", "go depth 3"},
    };
    setLogSink([](const std::string&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir.file("echo.txt"));
        c.store();
        openGame(answerAfter(1, ""));
        play("e2", "e4");
        const std::string turn = c.options + kStartLine + " e2e4\nd\n" + c.go + "\n";
        EXPECT_EQ(sentOnce(turn), "stop\n" + turn);
    }
    setLogSink({});
}
