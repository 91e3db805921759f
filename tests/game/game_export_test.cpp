// The game as PGN from the game screen and its result panel, and the review over the
// game screen that hands back to it as it was.
#include <filesystem>

#include "game_fixture.h"
#include "platform/clipboard.h"
#include "review/review.h"

namespace {

class GameExportTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        Paths p = paths();
        p.dataDir = dir.path();
        setPaths(p);
    }
    Review* review() {
        Scene* s = Director::shared().runningScene();
        for (auto& c : s->children())
            if (auto* r = dynamic_cast<Review*>(c.get())) return r;
        return nullptr;
    }
    std::vector<std::string> savedGames() {
        std::vector<std::string> names;
        if (!std::filesystem::exists(dir.file("games"))) return names;
        for (auto& e : std::filesystem::directory_iterator(dir.file("games")))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(GameExportTest, ThePgnButtonSavesTheGameSoFarAndCopiesIt) {
    GameScene* g =
        openGame(answerAfter(4, "\\nCheckers:\\nLegal moves: a7a6\\nbestmove e7e5 ponder g1f3\\n"));
    tapSquare("e2");
    tapSquare("e4");
    // While the engine thinks the phase table holds the record back.
    ASSERT_TRUE(g->engineBusy());
    g->pgnCallBack(nullptr);
    EXPECT_EQ(savedGames(), std::vector<std::string>{});
    awaitEngine();
    ASSERT_FALSE(g->engineBusy());
    g->pgnCallBack(nullptr);
    const std::vector<std::string> files = savedGames();
    ASSERT_EQ(files.size(), 1u);
    const std::string pgn = slurp(dir.file("games/" + files[0]));
    EXPECT_NE(pgn.find("[Event \"Game against the engine\"]\n"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[White \"Player\"]\n[Black \"Engine, depth 15\"]\n[Result \"*\"]\n"),
              std::string::npos)
        << pgn;
    EXPECT_NE(pgn.find("\n1. e4 e5 *\n"), std::string::npos) << pgn;
    EXPECT_EQ(platform::clipboard().text(), pgn);
    EXPECT_EQ(labelText(GameScene::kStatusTag),
              "Saved as games/" + files[0] + ". Copied to the clipboard.");
    std::string error;
    const auto read = chess::readPgn(pgn, &error);
    ASSERT_EQ(read.size(), 1u) << error;
    EXPECT_EQ(read[0].moves.size(), 2u);

    // Saved again further on, the game keeps its one file.
    tapSquare("d2");
    tapSquare("d4");
    g->pgnCallBack(nullptr);
    EXPECT_EQ(savedGames(), files);
}

TEST_F(GameExportTest, TheReviewHidesTheGameAndHandsItBackAsItWas) {
    GameScene* g = openGame();
    tapSquare("e2");
    EXPECT_TRUE(g->pieceSelected());
    g->reviewCallBack(nullptr);
    Review* r = review();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(r->plies(), 0u);
    // The game takes no touch under it.
    tapSquare("e4");
    EXPECT_EQ(letter("e4"), 0);
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(review(), nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(game(), g);
    EXPECT_TRUE(Director::shared().touchDispatcher().hasHandler(g));
}

TEST_F(GameExportTest, TheResultPanelOffersThePgnAndTheReview) {
    ChessBoard record;
    record.mode = 3;
    record.fen = "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";
    record.colour = "white";
    Preferences::shared().setInteger("diffcult", 600);  // the weakest rated level
    EngineHelper::GetInstance()->init();
    Director::shared().runWithScene(GameScene::scene(record));
    Director::shared().tick(1.f / 60);
    GameScene* g = game();
    g->gameResult(1);
    Node* panel = g->getChildByTag(GameScene::kResultTag);
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> captions;
    for (auto& child : panel->children())
        if (auto* menu = dynamic_cast<Menu*>(child.get()))
            for (auto& item : menu->children())
                for (auto& c : item->children())
                    if (auto* l = dynamic_cast<Label*>(c.get())) captions.push_back(l->string());
    EXPECT_EQ(captions, (std::vector<std::string>{"Back", "Restart", "PGN", "Review"}));
    g->pgnCallBack(nullptr);
    ASSERT_EQ(savedGames().size(), 1u);
    const std::string pgn = slurp(dir.file("games/" + savedGames()[0]));
    EXPECT_NE(pgn.find("[White \"Player\"]\n[Black \"Engine 600\"]\n"), std::string::npos) << pgn;
    EXPECT_NE(
        pgn.find("[Result \"1-0\"]\n[SetUp \"1\"]\n[FEN \"7k/8/8/8/8/8/R7/1R4K1 w - - 0 1\"]"),
        std::string::npos)
        << pgn;
    g->reviewCallBack(nullptr);
    ASSERT_NE(review(), nullptr);
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    EXPECT_NE(g->getChildByTag(GameScene::kResultTag), nullptr);
    EXPECT_TRUE(g->isVisible());
}

}  // namespace
