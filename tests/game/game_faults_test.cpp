// The faults of the game screen that came from state spread over its handlers: a finished
// game brought back to life, buttons live under a panel, a cancelled new game, an edited
// game storing over the engine game, renumbered move lists, and what the engine and the
// stored game say taken on trust.
#include <algorithm>

#include "game/notation.h"
#include "platform/log.h"
#include "tests/fixtures/game_fixture.h"
#include "tests/fixtures/screen_stand_ins.h"

namespace {

const std::string kPrintout = "\\nCheckers:\\nLegal moves: a7a6\\n";

class GameFaultTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        GameScreenTest::TearDown();
    }
    // The buttons of the bottom row: undo, redo, flip, hint.
    Vec2 stepButton(int i) { return stepMenu()->children()[static_cast<size_t>(i)]->position(); }
    // The top buttons: home, new game, settings.
    Vec2 navButton(int i) {
        for (auto& c : game()->children())
            if (auto* menu = dynamic_cast<Menu*>(c.get()); menu && menu != stepMenu())
                return menu->children()[static_cast<size_t>(i)]->position();
        ADD_FAILURE() << "no top menu";
        return {};
    }
    Menu* stepMenu() { return game()->stepMenu(); }
    bool resultShown() { return game()->getChildByTag(GameScene::kResultTag) != nullptr; }
    bool loggedWith(const std::string& part) {
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Plays a user move and lets the engine answer it.
    void play(const char* from, const char* to) {
        tapSquare(from);
        tapSquare(to);
        awaitEngine();
    }
    // Plays e2-e4 to an engine whose answer comes after the search is sent, and gives the
    // screen a few frames to read it.
    void playE4ToTheEngine() {
        tapSquare("e2");
        tapSquare("e4");
        sentOnce("go depth 15\n");
        usleep(50000);
        for (int i = 0; i < 3; ++i) {
            usleep(20000);
            step(0.7f);
        }
    }
    ChessBoard edited(const std::string& fen, const char* colour) {
        ChessBoard record;
        record.mode = 3;
        record.fen = fen;
        record.colour = colour;
        record.fenWhiteToMove = fen.find(" w ") != std::string::npos;
        return record;
    }
    GameScene* openRecord(const ChessBoard& record, const std::string& script) {
        setenv("FAKE_ENGINE_SCRIPT", script.c_str(), 1);
        EngineHelper::GetInstance()->init();
        Director::shared().runWithScene(GameScene::scene(record));
        Director::shared().tick(1.f / 60);
        return game();
    }

    std::vector<std::string> logged;
};

// An engine that answers each turn with `moves` in order, each with its expected reply.
std::string answering(const std::vector<std::pair<std::string, std::string>>& moves,
                      int firstLines = 4) {
    std::string script;
    int lines = firstLines;
    for (const auto& [move, reply] : moves) {
        for (int i = 0; i < lines; ++i) script += "read\n";
        script += "say " + kPrintout + "bestmove " + move + " ponder " + reply + "\\n\n";
        lines = 4;
    }
    return script;
}

}  // namespace

// Fault 1: after a mate, the settings closing must not bring the board back.
TEST_F(GameFaultTest, AFinishedGameStaysFinishedAfterTheSettings) {
    Preferences::shared().setString("save", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
    GameScene* g = openGame(
        answerAfter(4, "\\nCheckers: a8\\nLegal moves: \\nbestmove (none) ponder (none)\\n"));
    play("a1", "a8");
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(Preferences::shared().getInteger("startcolor", 0), 2);
    Director::shared().handleMenuKey();
    Director::shared().handleBackKey();
    const std::string clock = labelText(GameScene::kWhiteClockTag);
    step(2);
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), clock);
    tapSquare("g1");
    tapSquare("h1");
    awaitEngine();
    EXPECT_EQ(letter("g1"), 'K');
    EXPECT_EQ(letter("a8"), 'R');
    EXPECT_EQ(g->moveRecords().size(), 1u);
    EXPECT_EQ(Preferences::shared().getInteger("startcolor", 0), 2);
}

// Fault 2: undo, redo, flip and hint wait while the promotion panel is up.
TEST_F(GameFaultTest, ThePromotionPanelHoldsTheButtonsBelowIt) {
    Preferences::shared().setString("save", "k7/6P1/8/8/8/8/8/K7 w - - 0 1");
    GameScene* g = openGame(answering({{"a8b8", "a1b1"}, {"b8c7", "b1c1"}}));
    play("a1", "a2");
    ASSERT_EQ(letter("b8"), 'k');
    tapSquare("g7");
    tapSquare("g8");
    ASSERT_NE(g->getChildByTag(GameScene::kPromotionTag), nullptr);
    const bool bottom = g->whiteAtBottom();
    for (int i : {0, 1, 2, 3}) tap(stepButton(i));
    EXPECT_EQ(g->whiteAtBottom(), bottom);
    EXPECT_EQ(letter("b8"), 'k');
    EXPECT_EQ(g->moveRecords().size(), 2u);
    EXPECT_EQ(slurp(dir.file("echo.txt")).find("movetime"), std::string::npos);
    // The queen then completes the move.
    Node* pieces = nullptr;
    for (auto& c : g->children())
        if (c->tag() == GameScene::kPromotionTag && dynamic_cast<Menu*>(c.get())) pieces = c.get();
    ASSERT_NE(pieces, nullptr);
    tap(pieces->children()[0]->position());
    awaitEngine();
    EXPECT_EQ(letter("g8"), 'Q');
    EXPECT_NE(sentOnce("moves a1a2 a8b8 g7g8q").find("moves a1a2 a8b8 g7g8q"), std::string::npos);
    EXPECT_EQ(letter("c7"), 'k');
}

// Fault 3: the stored game stands until a colour is chosen.
TEST_F(GameFaultTest, ACancelledNewGameKeepsTheStoredGame) {
    GameScene* g = openGame(answering({{"e7e5", "g1f3"}}));
    play("e2", "e4");
    const std::string before = stored("save");
    const std::string list = stored("showsave");
    ASSERT_NE(before, kStart);
    tap(navButton(1));
    pressOnPanel(GameScene::kQuestionTag, "New game");
    ASSERT_TRUE(g->colourPanelOpen());
    EXPECT_EQ(stored("save"), before);
    tapSquare("a1");  // outside the panel: closed without a choice
    EXPECT_FALSE(g->colourPanelOpen());
    EXPECT_EQ(stored("save"), before);
    EXPECT_EQ(stored("showsave"), list);
    tapAndFrame(navButton(0));
    ASSERT_EQ(standInScreen(), "main menu");
    openGame();
    EXPECT_EQ(letter("e5"), 'p');
    EXPECT_EQ(game()->moveListText(), " 1.e4 e5");
}

// Fault 4: an edited game keeps to "editsave" and leaves the engine game alone.
TEST_F(GameFaultTest, AnEditedGameLeavesTheEngineGameAlone) {
    Preferences::shared().setString("save", "stored engine game");
    Preferences::shared().setInteger("startcolor", 0);
    GameScene* g = openRecord(edited("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "white"),
                              answering({{"g8h8", "a1b1"}}, 1));
    play("g2", "g3");
    ASSERT_EQ(letter("h8"), 'k');
    EXPECT_EQ(stored("save"), "stored engine game");
    EXPECT_EQ(stored("editsave"), "7k/5ppp/8/8/8/6P1/5P1P/R5K1 w - - 1 2");
    play("a1", "a8");
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(Preferences::shared().getInteger("startcolor", 0), 0);
    tap(navButton(1));  // a new game of an edited position goes back to the editor
    EXPECT_EQ(stored("save"), "stored engine game");
    (void)g;
}

// Fault 5: undo and redo keep the numbers of the position's full moves.
TEST_F(GameFaultTest, UndoInAResumedGameKeepsTheMoveNumbers) {
    struct Case {
        const char *fen, *list, *first[2], *second[2], *afterUndo;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2",
         " 1.e4 e5",
         {"g1", "f3"},
         {"f1", "c4"},
         " 1.e4 e5 2.Nf3 d6"},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
         " 1.e4",
         {"e7", "e5"},
         {"b8", "c6"},
         " 1.e4 e5 2.Nf3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Preferences::shared().setString("save", c.fen);
        Preferences::shared().setString("showsave", c.list);
        Preferences::shared().setInteger("startcolor", 0);
        const bool white = std::string(c.fen).find(" w ") != std::string::npos;
        GameScene* g = openGame(white ? answering({{"d7d6", "f1c4"}, {"b8c6", "d2d3"}})
                                      : answering({{"g1f3", "b8c6"}, {"f1c4", "g8f6"}}));
        play(c.first[0], c.first[1]);
        play(c.second[0], c.second[1]);
        tap(stepButton(0));
        EXPECT_EQ(g->moveListText(), c.afterUndo);
        EXPECT_EQ(stored("showsave"), c.afterUndo);
        tap(stepButton(1));
        EXPECT_EQ(g->moveListText(),
                  std::string(c.afterUndo) + (white ? " 3.Bc4 Nc6" : " Nc6 3.Bc4"));
    }
}

// Fault 7: an engine move that is not legal in the position sent is not played.
TEST_F(GameFaultTest, AnIllegalEngineMoveIsAFaultNotAMove) {
    for (const char* bad : {"d8d1", "d2d3", "e7e7", "e5e6", "e8e7x", "a6a5"}) {
        SCOPED_TRACE(bad);
        logged.clear();
        Preferences::shared().setString("save", kStart);
        GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove " + bad + " ponder g1f3\\n"));
        playE4ToTheEngine();
        EXPECT_EQ(letter("d8"), 'q');
        EXPECT_EQ(letter("d1"), 'Q');
        EXPECT_EQ(letter("d2"), 'P');
        EXPECT_EQ(letter("e7"), 'p');
        EXPECT_EQ(g->moveRecords().size(), 1u);
        EXPECT_TRUE(loggedWith(std::string("engine fault: bestmove ") + bad)) << bad;
        EXPECT_TRUE(g->engineBusy());
        // The wait goes on as for a silent engine, to its restart.
        EXPECT_FALSE(loggedWith("Engine Restart"));
        for (int i = 0; i < 17; ++i) step(0.7f);
        EXPECT_TRUE(loggedWith("Engine Restart")) << bad;
        EXPECT_TRUE(g->engineBusy());  // asked again of a new engine
    }
}

// Fault 8: "(none)" while the engine's side can move is a fault, not the user's win.
TEST_F(GameFaultTest, NoMoveFromAnEngineThatCanMoveIsAFault) {
    GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove (none) ponder (none)\\n"));
    playE4ToTheEngine();
    EXPECT_FALSE(resultShown());
    EXPECT_TRUE(loggedWith("engine fault: bestmove (none)"));
    EXPECT_TRUE(g->engineBusy());
}

// Fault 9: home and back leave a game whose engine never answers; it resumes at the
// user's move.
TEST_F(GameFaultTest, LeavingAlwaysWorks) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key);
        Preferences::shared().setString("save", kStart);
        Preferences::shared().setInteger("startcolor", 0);
        GameScene* g = openGame();
        tapSquare("e2");
        tapSquare("e4");
        ASSERT_TRUE(g->engineBusy());
        step(3);
        if (key) {
            Director::shared().handleBackKey();
            Director::shared().tick(1.f / 60);
        } else {
            tapAndFrame(navButton(0));
        }
        ASSERT_EQ(standInScreen(), "main menu");
        EXPECT_EQ(stored("save"), kStart);
        g = openGame();
        EXPECT_EQ(letter("e2"), 'P');
        EXPECT_FALSE(g->engineBusy());
    }
}

// Fault 10: a stored game is a legal position or it gives way to a new game; nothing of
// it with a control character reaches the engine.
TEST_F(GameFaultTest, AStoredGameIsLegalOrANewGame) {
    struct Case {
        const char* fen;
        bool resumed;
    };
    const Case cases[] = {
        {"kkkkkkkk/8/8/8/8/8/8/K7 w - - 0 1", false},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\ngo infinite", false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        logged.clear();
        Preferences::shared().setString("save", c.fen);
        Preferences::shared().setInteger("startcolor", 0);
        GameScene* g = openGame();
        EXPECT_EQ(letter("e2"), c.resumed ? 0 : 'P');
        EXPECT_EQ(letter("e8"), 'k');
        EXPECT_EQ(letter("a8"), 'r');
        if (!c.resumed) {
            EXPECT_TRUE(loggedWith("stored game rejected"));
        }
        tapSquare("d2");
        tapSquare("d4");
        const std::string sent = sentOnce("go depth");
        EXPECT_EQ(sent.find("infinite"), std::string::npos);
        (void)g;
    }
}

TEST_F(GameFaultTest, AStoredGameWithAnImpossibleEnPassantSquareHasNone) {
    // With "d1" the pawn on e5 could take "en passant" backwards.
    Preferences::shared().setString("save", "4k3/8/8/4P3/8/8/8/4K3 w - d1 0 1");
    openGame();
    tapSquare("e5");
    tapSquare("d1");
    EXPECT_EQ(letter("e5"), 'P');
    EXPECT_EQ(letter("d1"), 0);
}

TEST_F(GameFaultTest, AMatedStoredGameResumesWithItsResult) {
    Preferences::shared().setString("save", "R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1");
    openGame();
    EXPECT_TRUE(resultShown());
}

// A stored move list far beyond any game's is cut to its tail, with a log line.
TEST_F(GameFaultTest, AHugeStoredMoveListIsCut) {
    std::string list;
    while (list.size() < 2400 * 1000) list += " 1.Nf3 Nf6 2.Ng1 Ng8";
    Preferences::shared().setString("showsave", list);
    GameScene* g = openGame();
    EXPECT_LE(g->moveListText().size(), game::kMoveListCap);
    EXPECT_TRUE(g->moveListText().starts_with(" "));
    EXPECT_TRUE(list.ends_with(g->moveListText()));
    EXPECT_TRUE(loggedWith("stored move list of"));
}

// Fault 6: the old screen waited for the position printout after an engine move without
// an expected reply; with none coming, its restart asked the new engine to move for the
// user. The rules now decide whether the user can move, and nothing more is asked.
TEST_F(GameFaultTest, AnEngineMoveWithoutReplyLeavesTheTurnWithTheUser) {
    Preferences::shared().setString("save", "kr6/8/8/8/8/8/6PP/6K1 w - - 0 1");
    GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove b8b1 ponder (none)\\n"));
    play("g1", "f1");
    ASSERT_EQ(letter("b1"), 'r');
    EXPECT_FALSE(g->engineBusy());
    step(16);
    EXPECT_FALSE(loggedWith("Engine Restart"));
    const std::string sent = slurp(dir.file("echo.txt"));
    EXPECT_EQ(sent.find("go depth"), sent.rfind("go depth")) << sent;
    EXPECT_EQ(g->state().phase(), game::Phase::UserToMove);
    tapSquare("f1");
    tapSquare("e2");
    EXPECT_EQ(letter("e2"), 'K');
}
