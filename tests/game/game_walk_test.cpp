// The game screen's ways to the other screens and back, on the whole app: from the main
// menu, to the settings overlay, to the review over the game.
#include "app/main_menu.h"
#include "game_export_fixture.h"
#include "review/review.h"
#include "settings/setting.h"

namespace {

TEST_F(GameScreenTest, MainMenuFirstEntryOpensTheGame) {
    Director::shared().runWithScene(Main::scene());
    // The sound count below is exact, so a tap handled twice would fail here as surely as one that
    // missed the entry.
    tapAndFrame({150, 520});
    EXPECT_NE(game(), nullptr);
    EXPECT_EQ(sound.count("effect button.wav"), 1);
    // Home leads back.
    Director::shared().handleBackKey();
    // Leaving a screen is checked after one more frame, while the parking of the settings overlay
    // further down is checked straight after the key.
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(GameScreenTest, TheSettingsOverlayCoversTheGameAndItsCloseReskinsTheBoard) {
    GameScene* g = openGame();
    // The overlay is a child of the running scene, not of the game, so hiding the game leaves it
    // showing. It is there from the start, parked at kParkedAt, and opening it means moving it to
    // the origin.
    Node* overlay = Director::shared().runningScene()->getChildByTag(GameScene::kSettingTag);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->position(), GameScene::kParkedAt);
    Director::shared().handleMenuKey();
    EXPECT_EQ(overlay->position(), (Vec2{0, 0}));
    EXPECT_FALSE(g->isVisible());
    // The clocks stand while the overlay shows; the game's buttons take no touch.
    const std::string clock = labelText(GameScene::kWhiteClockTag);
    step(2);
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), clock);
    // Two swipes to the left on the board row (set 3 to 5), one on the piece row (1 to 2),
    // then the overlay's home button.
    auto swipe = [](float y) {
        // A swipe is one touch carried 200 to the left along the row at height y. The half second
        // after it gives the row time to settle before the next swipe begins.
        auto& td = Director::shared().touchDispatcher();
        td.touchBegan(1, {300, y});
        td.touchMoved(1, {100, y});
        td.touchEnded(1, {100, y});
        step(0.5f);
    };
    swipe(578);
    swipe(578);
    swipe(483.5f);
    // The place is given as fractions of a 480 by 800 screen, which makes it x 72, y 760.
    tap({0.15f * 480, 0.95f * 800});
    Director::shared().tick(1.f / 60);
    // The same GameScene must come back, reskinned in place. The checks below go on using g, which
    // would dangle if the scene had been built anew.
    ASSERT_EQ(game(), g);
    EXPECT_EQ(overlay->position(), GameScene::kParkedAt);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->pieceStyle(), 2);
    auto* king = dynamic_cast<Sprite*>(g->getChildByTag(51));
    ASSERT_NE(king, nullptr);
    // A sprite's picture is told by where its frame lies in the sheet: style 2 must give the same
    // x as wk_2.png, and board set 5 the same x as boardb_5.png.
    EXPECT_EQ(king->frame().rect.x, SpriteFrameCache::shared().frame("wk_2.png")->rect.x);
    auto* square = dynamic_cast<Sprite*>(g->getChildByTag(GameScene::kDarkSquareTag + 11));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->frame().rect.x, SpriteFrameCache::shared().frame("boardb_5.png")->rect.x);
    step(1);
    // The text is compared with the one taken before the overlay's two seconds, so a change after
    // one second shows the clock running again.
    EXPECT_NE(labelText(GameScene::kWhiteClockTag), clock);
    // The board takes touches again.
    tapSquare("e2");
    EXPECT_TRUE(g->pieceSelected());
}

TEST_F(GameScreenTest, PuzzlesAndEditedPositionsHaveTheSettingsOverlayToo) {
    ChessBoard record;
    record.mode = 3;
    record.fen = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
    record.colour = "white";
    EngineHelper::GetInstance()->init();
    Director::shared().runWithScene(GameScene::scene(record));
    Director::shared().tick(1.f / 60);
    auto* overlay = dynamic_cast<Setting*>(
        Director::shared().runningScene()->getChildByTag(GameScene::kSettingTag));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->setup.mode, 3);
    EXPECT_TRUE(overlay->isParked());
    Director::shared().handleMenuKey();
    EXPECT_EQ(overlay->position(), (Vec2{0, 0}));
    // With the overlay open, the back key parks it and goes no further: the game screen is still
    // there and visible.
    Director::shared().handleBackKey();
    EXPECT_TRUE(overlay->isParked());
    EXPECT_TRUE(game()->isVisible());
}

// The review over the game screen hands back to it as it was.
class GameReviewTest : public GameExportTest {
  protected:
    Review* review() { return screen<Review>(); }
};

TEST_F(GameReviewTest, TheReviewHidesTheGameAndHandsItBackAsItWas) {
    GameScene* g = openGame();
    tapSquare("e2");
    EXPECT_TRUE(g->pieceSelected());
    g->reviewCallBack(nullptr);
    Review* r = review();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(g->isVisible());
    // A piece was selected but no move made, so the review has no plies to show.
    EXPECT_EQ(r->plies(), 0u);
    // The game takes no touch under it.
    tapSquare("e4");
    // The pawn on e2 is still selected, so a tap that got through to the game would have played e2
    // to e4. An empty e4 shows that it did not.
    EXPECT_EQ(letter("e4"), 0);
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(review(), nullptr);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(game(), g);
    EXPECT_TRUE(Director::shared().touchDispatcher().hasHandler(g));
}

TEST_F(GameReviewTest, TheResultPanelOffersThePgnAndTheReview) {
    ChessBoard record;
    record.mode = 3;
    record.fen = "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";
    record.colour = "white";
    // The level has to be set before the scene is made and the game exported, as the PGN names the
    // opponent by it: "Engine 600".
    Preferences::shared().setInteger("diffcult", 600);  // the weakest rated level
    EngineHelper::GetInstance()->init();
    Director::shared().runWithScene(GameScene::scene(record));
    Director::shared().tick(1.f / 60);
    GameScene* g = game();
    // The result is handed in directly, without a move played. With the user as White, code 1 must
    // come out in the PGN as 1-0.
    g->gameResult(1);
    Node* panel = g->getChildByTag(GameScene::kResultTag);
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> captions;
    // The captions lie three levels down, panel to menu to item to label. They are gathered in
    // child order, so the comparison below fixes the order of the buttons as well as their words.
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
    // The game starts from a position of its own, so the PGN needs the SetUp and FEN tags for a
    // reader to replay it.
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
