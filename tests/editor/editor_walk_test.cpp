// The board editor's way into the game and back, on the whole app: the record the game
// plays, the main menu's editor entry, and a new game that returns to the editor.
#include "app/main_menu.h"
#include "editor_fixture.h"
#include "tests/fixtures/game_fixture.h"

namespace {

// The editor and the game it opens, with the fake engine.
class EditorWalkTest : public GameScreenTest, public EditorDriver {
  protected:
    EditBoard* openEditor(const std::string& storedEdit = "") {
        EngineHelper::GetInstance()->init();
        return EditorDriver::openEditor(storedEdit);
    }
};

}  // namespace

TEST_F(EditorWalkTest, PlayingHandsTheGameAModeThreeRecordAndTheEditorReopensWhereTheGameGot) {
    const std::string kPrintout = "\\nCheckers:\\nLegal moves: a8a7\\n";
    setenv("FAKE_ENGINE_SCRIPT", answerAfter(4, kPrintout + "bestmove e5d6 ponder a8a7\\n").c_str(),
           1);
    openEditor("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq - 3 1");
    press(kStartButton);
    tapControl(4);
    LogCapture log;
    play(false);

    const std::string fen = "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 3 1";
    EXPECT_EQ(log.lines.at(0), "position " + fen + " color black");
    GameScene* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->setup().mode, 3);
    EXPECT_EQ(g->setup().colour, "black");
    EXPECT_EQ(g->setup().fen, fen);
    EXPECT_TRUE(g->setup().fenWhiteToMove);
    EXPECT_TRUE(g->setup().castleWhiteKing && g->setup().castleBlackQueen);
    EXPECT_FALSE(g->playerWhite());
    EXPECT_EQ(stored("editsave"), fen);
    // White is to move and the engine plays White.
    EXPECT_TRUE(g->engineBusy());
    EXPECT_EQ(sentOnce("go depth"), "stop\nposition fen " + fen + " moves\nd\ngo depth 15\n");

    usleep(100000);
    awaitEngine();
    EXPECT_EQ(letter("d6"), 'P');
    const std::string reached = stored("editsave");
    EXPECT_EQ(reached.substr(0, reached.find(' ')), "r3k2r/8/3P4/8/8/8/8/R3K2R");

    // The back key, then the main menu's editor entry: the editor shows where the game got.
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    ASSERT_EQ(game(), nullptr);
    ASSERT_NE(dynamic_cast<Main*>(Director::shared().runningScene()->children()[0].get()), nullptr);
    tapAndFrame({160, 0.45f * 800});  // the "Board Editor" text
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->toFen().substr(0, reached.find(' ')), "r3k2r/8/3P4/8/8/8/8/R3K2R");
    EXPECT_FALSE(editor()->whiteToMove);
    EXPECT_EQ(on("d6"), 'P');
    EXPECT_EQ(on("e5"), 0);
    EXPECT_EQ(on("d5"), 0);
}

TEST_F(EditorWalkTest, RestartInAGameFromTheEditorReturnsToTheEditor) {
    openEditor("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    press(kStartButton);
    play(true);
    GameScene* g = game();
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(g->engineBusy());
    g->restartCallBack(nullptr);
    Director::shared().tick(1.f / 60);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(on("a1"), 'R');
}
