// The game's conversation with the engine, through the fake engine: what is sent for a
// turn, a ponder hit and a hint, what a silent engine gets, and the ends of a game.
#include "platform/log.h"
#include "platform/message_box.h"
#include "tests/fixtures/game_fixture.h"

namespace {
const std::string kPrintout = "\\nCheckers:\\nLegal moves: a7a6\\n";
const std::string kStartLine = std::string("position fen ") + kStart + " moves";

Label* resultMessage(GameScene* g) {
    Node* panel = g->getChildByTag(GameScene::kResultTag);
    if (!panel) return nullptr;
    for (auto& c : panel->children())
        if (auto* l = dynamic_cast<Label*>(c.get())) return l;
    return nullptr;
}
}  // namespace

TEST_F(GameScreenTest, EngineTurnThenPonderHit) {
    GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove e7e5 ponder g1f3\\n") + "\n" +
                            answerAfter(4, "bestmove b8c6 ponder f1c4\\n" + kPrintout));
    tapSquare("e2");
    tapSquare("e4");
    // The turn poller runs every 0.7 s: the answer waits in the pipe for its first poll.
    sentOnce("go depth 15\n");
    usleep(100000);
    step(0.65f);
    EXPECT_TRUE(g->engineBusy());
    step(0.1f);
    EXPECT_FALSE(g->engineBusy());
    EXPECT_EQ(letter("e5"), 'p');
    EXPECT_EQ(g->ponderMove(), "g1f3");
    EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));

    // The user plays the expected reply: the engine only hears "ponderhit" and "d", and
    // the poller runs every 0.5 s.
    tapSquare("g1");
    tapSquare("f3");
    EXPECT_TRUE(g->ponderHit());
    EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
    sentOnce("ponderhit\nd\n");
    usleep(100000);
    step(0.45f);
    EXPECT_TRUE(g->engineBusy());
    step(0.1f);
    EXPECT_FALSE(g->engineBusy());
    EXPECT_EQ(letter("c6"), 'n');
    EXPECT_EQ(g->moveListText(), " 1.e4 e5 2.Nf3 Nc6");
    EXPECT_EQ(sentOnce("go ponder\nponderhit\nd\nposition"),
              "stop\n" + kStartLine + " e2e4\nd\ngo depth 15\n" + kStartLine +
                  " e2e4 e7e5 g1f3\ngo ponder\nponderhit\nd\n" + kStartLine +
                  " e2e4 e7e5 g1f3 b8c6 f1c4\ngo ponder\n");
}

TEST_F(GameScreenTest, HintSearchesAtTheStartAndShowsTheExpectedReplyLater) {
    GameScene* g = openGame(answerAfter(5, kPrintout + "bestmove d2d4 ponder d7d5\\n") + "\n" +
                            answerAfter(3, kPrintout + "bestmove d7d5 ponder c2c4\\n"));
    Node* hint = g->stepMenu()->children()[3].get();
    tap(hint->position());
    EXPECT_TRUE(g->engineBusy());
    // The board waits while the hint is searched.
    tapSquare("e2");
    EXPECT_FALSE(g->pieceSelected());
    awaitEngine();
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightFromTag)->position(), at("d2"));
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightToTag)->position(), at("d4"));
    EXPECT_EQ(labelText(GameScene::kStatusTag), "White to move");  // the search is over
    EXPECT_EQ(letter("d4"), 0);                                    // shown, not played
    EXPECT_TRUE(g->ponderMove().empty());

    tapSquare("d2");
    tapSquare("d4");
    awaitEngine();
    ASSERT_EQ(g->ponderMove(), "c2c4");
    // With an expected reply the hint is shown at once, without a search.
    tap(hint->position());
    EXPECT_FALSE(g->engineBusy());
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightFromTag)->position(), at("c2"));
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightToTag)->position(), at("c4"));
    EXPECT_EQ(sentOnce(kStartLine + " d2d4 d7d5 c2c4\ngo ponder\nstop\n"),
              "stop\nstop\n" + kStartLine + "\ngo movetime 4000\nd\n" + kStartLine +
                  " d2d4\nd\ngo depth 15\n" + kStartLine + " d2d4 d7d5 c2c4\ngo ponder\nstop\n");
}

TEST_F(GameScreenTest, ASilentEngineIsStoppedThenRestartedAndAskedAgain) {
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    GameScene* g = openGame();
    tapSquare("e2");
    tapSquare("e4");
    // Every line sent is logged as it is written.
    auto stops = [&] { return std::count(logged.begin(), logged.end(), "cmd = stop"); };
    for (int poll = 1; poll <= 15; ++poll) step(0.7f);
    EXPECT_EQ(g->thinkPolls(), 15);
    EXPECT_EQ(stops(), 1);  // the one of the screen's start
    step(0.7f);
    EXPECT_EQ(stops(), 2);
    for (int poll = 17; poll <= 19; ++poll) step(0.7f);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "engine broken"), 0);
    step(0.7f);
    setLogSink({});
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "engine broken"), 1);
    EXPECT_EQ(stops(), 6);  // polls 16 to 20 each send one
    EXPECT_NE(Director::shared().runningScene()->getChildByTag(kMessageBoxTag), nullptr);
    EXPECT_TRUE(g->engineBusy());
    EXPECT_EQ(g->thinkPolls(), 0);
    // The new engine is asked for the same turn. The old one is killed at the restart, so
    // the stops it was sent after the turn may never reach its record: the log above counts
    // them.
    const std::string turn = kStartLine + " e2e4\nd\ngo depth 15\n";
    const std::string sent = sentOnce(turn, 2);
    EXPECT_TRUE(sent.starts_with("stop\n" + turn)) << sent;
    EXPECT_TRUE(sent.ends_with(turn)) << sent;
    EXPECT_NE(sent.find(turn), sent.rfind(turn)) << sent;  // asked once by each engine
}

// A best move that is no legal move here (not UCI's form, from an empty square) is an
// engine fault: it is logged and dropped, nothing of it is played or told to the engine,
// and the next answer is taken.
TEST_F(GameScreenTest, ABestMoveThatIsNoLegalMoveIsDroppedAndTheNextAnswerTaken) {
    for (const char* bad : {"e7e5qq", "e7e5x", "a6a5"}) {
        SCOPED_TRACE(bad);
        Preferences::shared().setString("save", kStart);
        std::vector<std::string> logged;
        setLogSink([&](const std::string& line) { logged.push_back(line); });
        GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove " + bad + " ponder g1f3\\n") +
                                "\npause 300\nsay bestmove e7e5 ponder g1f3\\n");
        tapSquare("e2");
        tapSquare("e4");
        sentOnce("go depth 15\n");
        usleep(100000);
        step(0.7f);
        EXPECT_TRUE(g->engineBusy());
        EXPECT_EQ(letter("e7"), 'p');
        EXPECT_EQ(g->engineMoves(), std::vector<std::string>{"e2e4"});
        EXPECT_EQ(
            std::count_if(logged.begin(), logged.end(),
                          [&](const std::string& l) {
                              return l.starts_with(std::string("engine fault: bestmove ") + bad);
                          }),
            1);
        awaitEngine();
        setLogSink({});
        EXPECT_EQ(letter("e5"), 'p');
        EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
        EXPECT_EQ(sentOnce("go ponder\n").find(std::string(" ") + bad), std::string::npos);
    }
}

TEST_F(GameScreenTest, TheUserMatesTheEngine) {
    Preferences::shared().setString("save", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    GameScene* g = openGame(
        answerAfter(4, "\\nCheckers: a8\\nLegal moves: \\nbestmove (none) ponder (none)\\n"));
    tapSquare("a1");
    tapSquare("a8");
    awaitEngine();
    ASSERT_NE(resultMessage(g), nullptr);
    EXPECT_EQ(resultMessage(g)->string(), "White wins!");
    // The engine's thinking text goes with the end of the game.
    EXPECT_EQ(labelText(GameScene::kStatusTag), "");
    EXPECT_EQ(sound.count("effect win.wav"), 1);
    EXPECT_EQ(Preferences::shared().getInteger("startcolor", 0), 2);
    EXPECT_EQ(stored("showsave"), "");
    EXPECT_FALSE(g->stepMenu()->isEnabled());
    // The board is frozen and no clock runs.
    const std::string clock = labelText(GameScene::kWhiteClockTag);
    step(2);
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), clock);
    tapSquare("g1");
    EXPECT_FALSE(g->pieceSelected());
    // "Restart" opens the colour choice; "White" starts a new game.
    Node* buttons = g->getChildByTag(GameScene::kResultTag)->children().back().get();
    tap(buttons->convertToWorldSpace(buttons->children()[1]->position()));
    EXPECT_TRUE(g->colourPanelOpen());
}

TEST_F(GameScreenTest, TheEngineMatesTheUser) {
    Preferences::shared().setString("save", "kr6/8/8/8/8/8/5PPP/6K1 w - - 0 1");
    GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove b8b1 ponder (none)\\n") + "\n" +
                            answerAfter(2, "\\nCheckers: b1\\nLegal moves: \\n"));
    tapSquare("g1");
    tapSquare("h1");
    awaitEngine();
    EXPECT_EQ(letter("b1"), 'r');
    ASSERT_NE(resultMessage(g), nullptr);
    EXPECT_EQ(resultMessage(g)->string(), "White loses");
}

TEST_F(GameScreenTest, AnEngineMoveWithoutReplyLetsTheUserPlayOnWhenMovesRemain) {
    Preferences::shared().setString("save", "kr6/8/8/8/8/8/6PP/6K1 w - - 0 1");
    GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove b8b1 ponder (none)\\n") + "\n" +
                            answerAfter(2, "\\nCheckers: b1\\nLegal mo") + "\npause 300\n" +
                            "say ves: g1f2\\n");
    tapSquare("g1");
    tapSquare("f1");
    for (int i = 0; i < 200 && g->engineBusy(); ++i) {
        usleep(5000);
        step(0.1f);
    }
    EXPECT_FALSE(g->engineBusy());
    EXPECT_EQ(resultMessage(g), nullptr);
    EXPECT_TRUE(g->ponderMove().empty());
    EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"g1f1", "b8b1"}));
}

TEST_F(GameScreenTest, KingsAndOneKnightAfterTheEnginesMoveIsADraw) {
    Preferences::shared().setString("save", "4k3/8/8/8/8/8/5n2/4K2R w - - 0 1");
    GameScene* g = openGame(answerAfter(4, kPrintout + "bestmove f2h1 ponder (none)\\n"));
    tapSquare("e1");
    tapSquare("e2");
    awaitEngine();
    ASSERT_NE(resultMessage(g), nullptr);
    EXPECT_EQ(resultMessage(g)->string(), "Draw!");
}

// A puzzle without a line is solved only by winning it; then its mark and count reach the
// file at once, so a kill right after the result loses neither.
TEST_F(GameScreenTest, APuzzleWonIsMarkedAndCountedAtOnceAndALossIsNot) {
    ChessBoard puzzle;
    puzzle.mode = 2;
    puzzle.puzzleNo = 3;
    puzzle.puzzleSet = 12;
    puzzle.fen = "6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1";
    setenv("FAKE_ENGINE_SCRIPT", answerAfter(1, "").c_str(), 1);
    EngineHelper::GetInstance()->init();
    Director::shared().runWithScene(GameScene::scene(puzzle));
    GameScene* g = game();
    // Black to move: the user plays black on a turned board.
    EXPECT_FALSE(g->playerWhite());
    EXPECT_FALSE(g->whiteAtBottom());
    EXPECT_EQ(g->getChildByTag(GameScene::kWhiteClockTag), nullptr);
    g->gameResult(2);
    EXPECT_FALSE(Preferences::shared().getBool("no3mate12", false));
    EXPECT_EQ(Preferences::shared().getInteger("mate12done", 0), 0);
    EXPECT_EQ(resultMessage(g)->string(), "Black loses");
    Director::shared().runWithScene(GameScene::scene(puzzle));
    Director::shared().tick(1.f / 60);
    game()->gameResult(1);
    EXPECT_EQ(resultMessage(game())->string(), "Correct!");
    Preferences later;
    later.open(dir.file("preferences.xml"));
    EXPECT_TRUE(later.getBool("no3mate12", false));
    EXPECT_EQ(later.getInteger("mate12done", 0), 1);
}

TEST_F(GameScreenTest, APuzzleResultOnTheLargestStoredCountKeepsItToTheSet) {
    Preferences::shared().setInteger("mate12done", 2147483647);
    ChessBoard puzzle;
    puzzle.mode = 2;
    puzzle.puzzleNo = 3;
    puzzle.puzzleSet = 12;
    puzzle.fen = "6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1";
    setenv("FAKE_ENGINE_SCRIPT", answerAfter(1, "").c_str(), 1);
    EngineHelper::GetInstance()->init();
    Director::shared().runWithScene(GameScene::scene(puzzle));
    game()->gameResult(1);
    EXPECT_EQ(Preferences::shared().getInteger("mate12done", 0), 742);
}

TEST_F(GameScreenTest, APuzzleWithoutAPositionSaysSoAndWaitsForNoEngine) {
    ChessBoard puzzle;
    puzzle.mode = 2;
    puzzle.puzzleNo = 5000;
    puzzle.puzzleSet = 1;
    EngineHelper::GetInstance()->init();
    Director::shared().runWithScene(GameScene::scene(puzzle));
    GameScene* g = game();
    EXPECT_EQ(labelText(GameScene::kStatusTag), "This puzzle cannot be started.");
    EXPECT_FALSE(g->engineBusy());
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) EXPECT_EQ(g->board()[f][r], 0);
    step(1);
    EXPECT_EQ(sentOnce("stop\n"), "stop\n");
    // The home button leads away.
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(GameScreenTest, TheThinkingTextStaysBetweenTheBoardsEdgeAndTheBlackClock) {
    GameScene* g = openGame();  // an engine that never answers
    Label* caption = nullptr;
    for (auto& c : g->children())
        if (auto* l = dynamic_cast<Label*>(c.get()); l && l->string() == "Black:") caption = l;
    ASSERT_NE(caption, nullptr);
    auto* status = dynamic_cast<Label*>(g->getChildByTag(GameScene::kStatusTag));
    const float left = status->boundingBox().minX();
    EXPECT_GE(left, 0);
    EXPECT_LT(left, at("a8").x);
    // Every poll of a hint search adds a dot, up to the restart at the 18th.
    tap(g->stepMenu()->children()[3]->position());
    bool shrunk = false;
    for (int poll = 1; poll < 18; ++poll) {
        step(0.3f);
        ASSERT_TRUE(status->string().starts_with("Looking for a hint")) << status->string();
        EXPECT_EQ(status->boundingBox().minX(), left) << poll;
        EXPECT_LT(status->boundingBox().maxX(), caption->boundingBox().minX()) << poll;
        shrunk |= status->scale() < g->imageScale * g->resScale * 0.3f;
    }
    EXPECT_TRUE(shrunk);  // the test's wide letters need it
    // A short line is drawn at the full size again.
    g->unschedule("showAns");
    g->gameResult(0);
    EXPECT_FLOAT_EQ(status->scale(), g->imageScale * g->resScale * 0.3f);
}
