// What a player meets on the game screen: the move list as players write it, in whole
// pairs and following the game.
#include "game_fixture.h"
#include "platform/scroll_view.h"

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

}  // namespace
