// What a player meets on the game screen: the move list as players write it, in whole
// pairs and whole lines, following the game; a resumed game that undoes and shows its last
// move, also one an older build stored without its moves; "+" asking first; toolbar
// buttons a fingertip hits; a check with its own mark and words; a language switch that
// relabels the screen.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log.h"
#include "platform/scroll_view.h"
#include "tests/fixtures/game_fixture.h"

namespace {

constexpr char kNoBreak[] = "\xc2\xa0";

class GameViewTest : public GameScreenTest {
  protected:
    ScrollView* moveListView() {
        return dynamic_cast<ScrollView*>(game()->getChildByTag(GameScene::kMoveListTag));
    }
    Label* moveListLabel() { return dynamic_cast<Label*>(moveListView()->container()); }
    // An edited position, the user playing the side to move.
    GameScene* openEdited(const std::string& fen, bool userWhite, const std::string& script = "") {
        if (!script.empty()) setenv("FAKE_ENGINE_SCRIPT", script.c_str(), 1);
        ChessBoard record;
        record.mode = 3;
        record.fen = fen;
        record.colour = userWhite ? "white" : "black";
        record.fenWhiteToMove = userWhite;
        EngineHelper::GetInstance()->init();
        Director::shared().runWithScene(GameScene::scene(record));
        Director::shared().tick(1.f / 60);
        return game();
    }
};

// A start with black to move is numbered from its own move, as players write it; castling
// is "O-O", and the space inside a pair is one no line breaks at.
TEST_F(GameViewTest, TheMoveListIsNumberedFromThePositionsOwnMove) {
    const std::string answer =
        "say \\nCheckers:\\nLegal moves: d7e7\\nbestmove e1g1 ponder d7e7\\n";
    GameScene* g =
        openEdited("4k3/8/8/8/8/8/8/R3K2R b KQ - 3 14", false, "read\nread\nread\nread\n" + answer);
    EXPECT_EQ(g->moveListText(), "");
    tapSquare("e8");
    tapSquare("d7");
    awaitEngine();
    EXPECT_EQ(letter("g1"), 'K');
    EXPECT_EQ(g->moveListText(), " 14... Kd7 15.O-O");
    EXPECT_EQ(moveListLabel()->string(), std::string(" 14...") + kNoBreak + "Kd7 15.O-O");
    EXPECT_EQ(moveListLabel()->style().font, "Verdana");
}

// A list longer than its view shows its last move; a short one starts at the view's top.
TEST_F(GameViewTest, TheMoveListFollowsTheLastMove) {
    std::string list;
    for (int n = 1; n <= 80; ++n) list.append(" ").append(std::to_string(n)).append(".Nf3 Nf6");
    Preferences::shared().setString("showsave", list);
    openGame();
    const Label* label = moveListLabel();
    const float view = moveListView()->viewSize().height;
    ASSERT_GT(label->contentSize().height, view);
    EXPECT_EQ(moveListView()->contentOffset().y, 0);  // the container's bottom at the view's

    Preferences::shared().setString("showsave", " 1.e4 e5");
    openGame();
    EXPECT_EQ(moveListView()->contentOffset().y + moveListLabel()->contentSize().height,
              moveListView()->viewSize().height);
}

// At every size the list shows whole lines only: its view is a whole number of lines high,
// the list at its end begins a line at the view's top, and a drag comes to rest on a line.
TEST_F(GameViewTest, TheMoveListShowsWholeLinesAtEverySize) {
    std::string list;
    for (int n = 1; n <= 80; ++n) list.append(" ").append(std::to_string(n)).append(".Nf3 Nf6");
    for (const Size win : {Size{320, 480}, Size{480, 800}, Size{768, 1024}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(win.width)) + " x " +
                     std::to_string(static_cast<int>(win.height)));
        start(win);
        useShippedResources();
        Preferences::shared().setInteger("language", 0);
        Preferences::shared().setString("showsave", list);
        openGame();
        ScrollView* view = moveListView();
        const float line =
            Director::shared().textEngine()->measure(moveListLabel()->style(), "1.").height;
        ASSERT_GT(line, 0);
        auto whole = [line](float height) {
            return std::fabs(height / line - std::round(height / line)) < 1e-3f;
        };
        const float height = view->viewSize().height;
        // The list's room: from the window's bottom to two squares below a1's centre.
        const float a1 = at("a1").y, edge = at("a2").y - a1;
        EXPECT_GE(view->position().y, 0);
        EXPECT_LE(view->position().y + height, a1 - 2 * edge);
        EXPECT_TRUE(whole(height)) << height << " points for lines of " << line;
        EXPECT_GE(std::round(height / line), 4);
        // How far the list's top stands above the view's.
        auto above = [&] {
            return view->contentOffset().y + moveListLabel()->contentSize().height - height;
        };
        EXPECT_EQ(view->contentOffset().y, 0);
        EXPECT_TRUE(whole(above())) << above();

        auto& touches = Director::shared().touchDispatcher();
        const Vec2 from{view->position().x + 20, view->position().y + height / 2};
        touches.touchBegan(1, from);
        for (int i = 1; i <= 10; ++i) touches.touchMoved(1, {from.x, from.y - 0.15f * line * i});
        touches.touchEnded(1, {from.x, from.y - 1.5f * line});
        step(2);
        EXPECT_LT(view->contentOffset().y, 0);
        EXPECT_TRUE(whole(above())) << above();
    }
}

// After 1.e4 e5 2.Nf3 Nc6.
const std::string kAfterFour = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";

TEST_F(GameViewTest, AResumedGameUndoesAndShowsItsLastMove) {
    Preferences::shared().setString("save", kAfterFour);
    Preferences::shared().setString("savemoves", "e2e4 e7e5 g1f3 b8c6");
    Preferences::shared().setString("showsave", " 1.e4 e5 2.Nf3 Nc6");
    GameScene* g = openGame();
    EXPECT_EQ(g->plyCount(), 4);
    EXPECT_EQ(g->moveListText(), " 1.e4 e5 2.Nf3 Nc6");
    EXPECT_TRUE(g->getChildByTag(GameScene::kHighlightFromTag)->isVisible());
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightFromTag)->position(), at("b8"));
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightToTag)->position(), at("c6"));
    tap(g->stepMenu()->getChildByTag(GameScene::kUndoTag)->position());
    EXPECT_EQ(letter("g1"), 'N');
    EXPECT_EQ(letter("b8"), 'n');
    EXPECT_EQ(g->moveListText(), " 1.e4 e5");
    EXPECT_EQ(stored("savemoves"), "e2e4 e7e5");
}

// The user as black on a turned board: the highlights stand on the turned squares.
TEST_F(GameViewTest, AResumedGameAsBlackShowsItsLastMoveOnTheTurnedBoard) {
    Preferences::shared().setString("save",
                                    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    Preferences::shared().setString("savemoves", "e2e4");
    GameScene* g = openGame();
    EXPECT_FALSE(g->playerWhite());
    EXPECT_FALSE(g->whiteAtBottom());
    EXPECT_TRUE(g->getChildByTag(GameScene::kHighlightToTag)->isVisible());
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightToTag)->position(), at("e4"));
    EXPECT_EQ(g->moveListText(), " 1.e4");
}

// Stored moves are trusted only as the way to the stored position: anything else is set
// aside with a log line, and the game's moves are those its stored list names.
TEST_F(GameViewTest, StoredMovesThatLeadElsewhereAreSetAsideWithALogLine) {
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    Preferences::shared().setString("save", kAfterFour);
    Preferences::shared().setString("savemoves", "e2e4 e7e5 quit");
    Preferences::shared().setString("showsave", " 1.e4 e5 2.Nf3 Nc6");
    GameScene* g = openGame();
    setLogSink({});
    EXPECT_EQ(g->toFen(), kAfterFour);
    EXPECT_EQ(g->plyCount(), 4);
    EXPECT_EQ(g->moveListText(), " 1.e4 e5 2.Nf3 Nc6");
    EXPECT_NE(std::find(logged.begin(), logged.end(),
                        "stored moves not used: move 3 is no legal move there"),
              logged.end());
}

// A game stored by an older build: its position, clocks and move list, the list in the
// short form with its numbers begun again after a resume, and no moves. The list is read
// as the moves, so the game undoes and shows its last move, and the list is written as
// this build writes it; a list that does not lead to the position is shown as it stands.
TEST_F(GameViewTest, AGameStoredByAnOlderBuildResumesWithTheMovesItsListNames) {
    std::filesystem::copy_file(GAME_FIXTURES "/older_save.xml", dir.file("preferences.xml"),
                               std::filesystem::copy_options::overwrite_existing);
    Preferences::shared().open(dir.file("preferences.xml"));
    ASSERT_EQ(stored("savemoves"), "?");
    GameScene* g = openGame();
    EXPECT_EQ(g->plyCount(), 12);
    EXPECT_EQ(g->moveListText(), " 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.O-O d6 6.Nbd2 O-O");
    EXPECT_EQ(moveListLabel()->string().find("6.Nbd2 O-O"), std::string::npos);  // no break
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), "1:35");
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightFromTag)->position(), at("e8"));
    EXPECT_EQ(g->getChildByTag(GameScene::kHighlightToTag)->position(), at("g8"));
    tap(g->stepMenu()->getChildByTag(GameScene::kUndoTag)->position());
    EXPECT_EQ(letter("b1"), 'N');
    EXPECT_EQ(letter("e8"), 'k');
    EXPECT_EQ(g->moveListText(), " 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.O-O d6");
    EXPECT_EQ(stored("savemoves"), "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5 e1g1 d7d6");

    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    std::filesystem::copy_file(GAME_FIXTURES "/older_save.xml", dir.file("preferences.xml"),
                               std::filesystem::copy_options::overwrite_existing);
    Preferences::shared().open(dir.file("preferences.xml"));
    const std::string elsewhere = " 1.e4 e5 2.Nf3 Nc6 3.Bc4 Nf6 4.d3 Bc5 5.0-0 d6 6.Nd2 Nd4";
    Preferences::shared().setString("showsave", elsewhere);
    g = openGame();
    setLogSink({});
    EXPECT_EQ(g->plyCount(), 0);
    EXPECT_EQ(g->toFen(), stored("save"));
    EXPECT_EQ(g->moveListText(), elsewhere);
    EXPECT_NE(
        std::find(logged.begin(), logged.end(),
                  "stored move list not read as moves: the moves lead elsewhere than the stored "
                  "position"),
        logged.end());
}

// The "+" of the toolbar: the navigation menu's second item.
MenuItem* newGameButton(GameScene* g) {
    for (auto& c : g->children())
        if (auto* menu = dynamic_cast<Menu*>(c.get()); menu && menu != g->stepMenu())
            return dynamic_cast<MenuItem*>(menu->children()[1].get());
    return nullptr;
}

TEST_F(GameViewTest, NewGameAsksFirstAndNoKeepsTheGame) {
    Preferences::shared().setString("save", kAfterFour);
    Preferences::shared().setString("savemoves", "e2e4 e7e5 g1f3 b8c6");
    GameScene* g = openGame();
    tap(newGameButton(g)->position());
    ASSERT_NE(g->getChildByTag(GameScene::kQuestionTag), nullptr);
    EXPECT_EQ(panelCaptions(GameScene::kQuestionTag),
              (std::vector<std::string>{"New game", "Cancel"}));
    EXPECT_FALSE(g->colourPanelOpen());
    EXPECT_EQ(g->state().phase(), game::Phase::ConfirmingNewGame);
    // The clock waits, and the toolbar under the question takes no touch.
    const std::string clock = labelText(GameScene::kWhiteClockTag);
    step(2.0f);
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), clock);
    // A tap on the toolbar under it is a touch beside the question: the game stays.
    tap(g->stepMenu()->getChildByTag(GameScene::kUndoTag)->position());
    EXPECT_EQ(g->plyCount(), 4);
    EXPECT_EQ(g->getChildByTag(GameScene::kQuestionTag), nullptr);
    tap(newGameButton(g)->position());
    pressOnPanel(GameScene::kQuestionTag, "Cancel");
    EXPECT_EQ(g->getChildByTag(GameScene::kQuestionTag), nullptr);
    EXPECT_EQ(g->state().phase(), game::Phase::UserToMove);
    EXPECT_EQ(g->plyCount(), 4);
    EXPECT_EQ(stored("save"), kAfterFour);
    step(1.0f);
    EXPECT_NE(labelText(GameScene::kWhiteClockTag), clock);
    // "New game" goes on to the colours.
    tap(newGameButton(g)->position());
    pressOnPanel(GameScene::kQuestionTag, "New game");
    EXPECT_EQ(g->getChildByTag(GameScene::kQuestionTag), nullptr);
    EXPECT_TRUE(g->colourPanelOpen());
    EXPECT_EQ(g->plyCount(), 4);  // the old game stands until a colour is chosen
}

TEST_F(GameViewTest, ANewGameBeforeAnyMoveDoesNotAsk) {
    GameScene* g = openGame();
    tap(newGameButton(g)->position());
    EXPECT_EQ(g->getChildByTag(GameScene::kQuestionTag), nullptr);
    EXPECT_TRUE(g->colourPanelOpen());
}

// At 480 x 800 a toolbar button is drawn under 48 points wide: a tap 24 points beside its
// centre, on a fingertip's area, reaches it, and so does one below it.
TEST_F(GameViewTest, AToolbarButtonTakesATapBesideItsPicture) {
    Preferences::shared().setString("save", kAfterFour);
    Preferences::shared().setString("savemoves", "e2e4 e7e5 g1f3 b8c6");
    GameScene* g = openGame();
    Node* undo = g->stepMenu()->getChildByTag(GameScene::kUndoTag);
    EXPECT_LT(undo->boundingBox().size.width, 48);
    tap(undo->position() + Vec2{24, 0});
    EXPECT_EQ(g->plyCount(), 2);
    tap(undo->position() + Vec2{0, -24});
    EXPECT_EQ(g->plyCount(), 0);
}

// A check has its own mark, not the last move's, and its words in the status line, also
// when an edited game starts in it; only the king's legal squares are marked.
TEST_F(GameViewTest, AnEditedGameThatStartsInCheckSaysSoWithAMarkOfItsOwn) {
    GameScene* g = openEdited("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", true);
    EXPECT_EQ(labelText(GameScene::kStatusTag), "Black gives check!");
    Node* mark = g->getChildByTag(GameScene::kCheckTag);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->position(), at("e1"));
    EXPECT_NE(mark->color(), g->getChildByTag(GameScene::kHighlightFromTag)->color());
    EXPECT_LT(g->getChildByTag(GameScene::kHighlightToTag)->position().x, 0);  // unused
    tapSquare("e1");
    EXPECT_EQ(g->targetMark(5, 2), 1);  // takes the rook
    EXPECT_EQ(g->targetMark(4, 1), 1);
    EXPECT_EQ(g->targetMark(6, 1), 1);
    EXPECT_EQ(g->targetMark(4, 2), 0);  // on the rook's rank
    EXPECT_EQ(g->targetMark(6, 2), 0);
    tapSquare("e2");
    EXPECT_EQ(letter("e2"), 'K');
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(GameViewTest, ALanguageChosenMidGameRelabelsTheScreen) {
    GameScene* g = openGame();
    EXPECT_EQ(labelText(GameScene::kTitleTag), "You vs Computer");
    Preferences::shared().setInteger("language", 1);
    g->reload();
    EXPECT_EQ(labelText(GameScene::kTitleTag), "人机对弈");
    EXPECT_EQ(labelText(GameScene::kStatusTag), "白方 走棋");
    EXPECT_EQ(labelText(GameScene::kWhiteCaptionTag), "白方:");
    EXPECT_EQ(labelText(GameScene::kBlackCaptionTag), "黑方:");
    std::vector<std::string> captions;
    for (auto& item : g->stepMenu()->children())
        if (item->tag() == GameScene::kRecordButtonTag)
            for (auto& part : item->children())
                if (auto* l = dynamic_cast<Label*>(part.get())) captions.push_back(l->string());
    EXPECT_EQ(captions, (std::vector<std::string>{"PGN", "复盘"}));
}

// A panel showing when the language changes is said again in the new one, and still acts.
TEST_F(GameViewTest, ALanguageChosenUnderAPanelRelabelsThePanel) {
    auto message = [&](int tag) {
        std::string out;
        if (Node* panel = game()->getChildByTag(tag))
            for (auto& c : panel->children())
                if (auto* l = dynamic_cast<Label*>(c.get())) out = l->string();
        return out;
    };
    Preferences::shared().setString("save", kAfterFour);
    Preferences::shared().setString("savemoves", "e2e4 e7e5 g1f3 b8c6");
    GameScene* g = openGame();
    tap(newGameButton(g)->position());
    Preferences::shared().setInteger("language", 1);
    g->reload();
    EXPECT_EQ(message(GameScene::kQuestionTag), "开始新对局？");
    EXPECT_EQ(panelCaptions(GameScene::kQuestionTag), (std::vector<std::string>{"确定", "返回"}));
    pressOnPanel(GameScene::kQuestionTag, "返回");
    EXPECT_EQ(g->getChildByTag(GameScene::kQuestionTag), nullptr);
    EXPECT_EQ(g->state().phase(), game::Phase::UserToMove);
    EXPECT_EQ(g->plyCount(), 4);

    Preferences::shared().setString(
        "save", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    Preferences::shared().setString("savemoves", "f2f3 e7e5 g2g4 d8h4");
    Preferences::shared().setInteger("language", 0);
    g = openGame();
    EXPECT_EQ(message(GameScene::kResultTag), "White loses");
    Preferences::shared().setInteger("language", 1);
    g->reload();
    EXPECT_EQ(count(GameScene::kResultTag), 1);
    EXPECT_EQ(message(GameScene::kResultTag), "白方 落败");
    EXPECT_EQ(panelCaptions(GameScene::kResultTag),
              (std::vector<std::string>{"返回", "重新开始", "PGN", "复盘"}));
    pressOnPanel(GameScene::kResultTag, "重新开始");
    EXPECT_TRUE(g->colourPanelOpen());
}

// The result panel's two rows of buttons keep clear of its frame.
TEST_F(GameViewTest, TheResultPanelsButtonsKeepClearOfItsFrame) {
    Preferences::shared().setString(
        "save", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    Preferences::shared().setString("savemoves", "f2f3 e7e5 g2g4 d8h4");
    GameScene* g = openGame();
    Node* panel = g->getChildByTag(GameScene::kResultTag);
    ASSERT_NE(panel, nullptr);
    const float height = panel->contentSize().height;
    ASSERT_EQ(panelButtons(GameScene::kResultTag).size(), 4u);
    for (auto& [caption, item] : panelButtons(GameScene::kResultTag)) {
        const Rect box = item->boundingBox();
        const float bottom = item->parent()->position().y + box.minY();
        EXPECT_GT(bottom, 0.1f * height) << caption;
        EXPECT_LT(bottom + box.size.height, 0.6f * height) << caption;
    }
}

}  // namespace
