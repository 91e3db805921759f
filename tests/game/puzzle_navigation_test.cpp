// The way in and out of puzzles on the game screen: the result panel's "next", "restart"
// and "back", and the home button and back key leading to the set's list.
#include <filesystem>

#include "platform/director.h"
#include "puzzles/choose_scene.h"
#include "puzzles/puzzle_file.h"
#include "tests/fixtures/game_fixture.h"
#include "tests/fixtures/resource_tree.h"

namespace {

const std::vector<std::string> kFens = {
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 2 3",
    "8/8/8/8/8/5k2/4q3/6K1 b - - 0 1",
};

// Sets 1 and 12, each of the three puzzles above, on the real images and texts.
class PuzzleNavigationTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // The shipped resources, with puzzle files of the test's own in "common": every
        // screen points the search at its resource folders again.
        const std::filesystem::path res = dir.file("res");
        std::string file;
        for (const std::string& fen : kFens)
            file += *puzzle::scrambleLine(puzzle::plainLine(fen)) + "\n";
        for (int set : {1, 12}) {
            dir.write("res/common/" + puzzle::fileName(set), file);
            Preferences::shared().setInteger("mate" + std::to_string(set), 3);
        }
        // Links to the rest, made after the test's files so that none is written through.
        linkShippedResources(res);
        Paths p;
        p.resourceDir = res.string();
        setPaths(p);
        Resources::shared().setSearchPaths({(res / "hd").string(), (res / "common").string()});
        EngineHelper::GetInstance()->init();
    }

    GameScene* openPuzzle(int n, int set) {
        Director::shared().runWithScene(GameScene::scene(ChooseScene::GetAnswer(n, set)));
        Director::shared().tick(1.f / 60);
        return game();
    }
    ChooseScene* chooser() { return screen<ChooseScene>(); }

    std::vector<std::pair<std::string, MenuItem*>> resultButtons() {
        return panelButtons(GameScene::kResultTag);
    }
    std::vector<std::string> captions() { return panelCaptions(GameScene::kResultTag); }
    void press(const std::string& caption) { pressOnPanel(GameScene::kResultTag, caption); }
};

}  // namespace

TEST_F(PuzzleNavigationTest, NextRestartAndBackLeadThroughTheSet) {
    GameScene* second = openPuzzle(2, 12);
    ASSERT_NE(second, nullptr);
    second->gameResult(1);
    // Not the set's last puzzle: three buttons side by side inside the panel.
    ASSERT_EQ(captions(), (std::vector<std::string>{"Next", "Restart", "Back", "PGN", "Review"}));
    auto buttons = resultButtons();
    const Rect next = buttons[0].second->boundingBox(), restart = buttons[1].second->boundingBox(),
               back = buttons[2].second->boundingBox();
    const Size panel = second->getChildByTag(GameScene::kResultTag)->contentSize();
    const float gap = next.minX();
    EXPECT_GT(gap, 0);
    EXPECT_NEAR(restart.minX() - next.maxX(), gap, 0.01f);
    EXPECT_NEAR(back.minX() - restart.maxX(), gap, 0.01f);
    EXPECT_NEAR(panel.width - back.maxX(), gap, 0.01f);

    press("Next");
    GameScene* third = game();
    ASSERT_NE(third, second);
    EXPECT_EQ(third->setup().puzzleNo, 3);
    EXPECT_EQ(third->setup().puzzleSet, 12);
    EXPECT_EQ(third->setup().fen, kFens[2]);
    EXPECT_FALSE(third->playerWhite());  // black to move in it
    EXPECT_EQ(sound.count("effect button.wav"), 1);

    // The set's last puzzle has no next.
    third->gameResult(2);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Back", "Restart", "PGN", "Review"}));
    press("Restart");
    EXPECT_TRUE(Director::shared().inTransition());
    step(1.6f);
    GameScene* again = game();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, third);
    EXPECT_EQ(again->setup().puzzleNo, 3);
    EXPECT_EQ(again->setup().fen, kFens[2]);
    EXPECT_EQ(again->getChildByTag(GameScene::kResultTag), nullptr);
    EXPECT_EQ(letter("e2"), 'q');

    again->gameResult(0);
    press("Back");
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(chooser()->puzzleSet, 12);
    // The puzzle won is marked done in the list; the one lost and drawn is not.
    EXPECT_TRUE(Preferences::shared().getBool("no2mate12", false));
    EXPECT_FALSE(Preferences::shared().getBool("no3mate12", false));
}

TEST_F(PuzzleNavigationTest, HomeAndTheBackKeyLeadToTheListOfThePuzzlesSet) {
    // A set of the puzzle menu and one of the mate list.
    for (int set : {1, 12}) {
        openPuzzle(1, set);
        tap({0.15f * 480, 0.95f * 800});
        Director::shared().tick(1.f / 60);
        ASSERT_NE(chooser(), nullptr) << set;
        EXPECT_EQ(chooser()->puzzleSet, set);

        openPuzzle(1, set);
        Director::shared().handleBackKey();
        Director::shared().tick(1.f / 60);
        ASSERT_NE(chooser(), nullptr) << set;
        EXPECT_EQ(chooser()->puzzleSet, set);
    }
    // A tapped row opens its puzzle, whose back leads to the same list again.
    openPuzzle(2, 12);
    EXPECT_EQ(letter("f3"), 'Q');
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(chooser()->puzzleSet, 12);
}

TEST_F(PuzzleNavigationTest, ThePuzzleResultPanelHasNoNextForAPuzzleBeyondTheCount) {
    Preferences::shared().setInteger("mate12", 2);
    openPuzzle(3, 12)->gameResult(1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Back", "Restart", "PGN", "Review"}));
}

TEST_F(PuzzleNavigationTest, APuzzlesEndAndRestartLeaveTheStoredGameAlone) {
    const std::string saved = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2";
    Preferences::shared().setString("save", saved);
    Preferences::shared().setString("showsave", " 1.e4 e5");
    Preferences::shared().setInteger("startcolor", 0);
    openPuzzle(1, 1)->gameResult(1);
    press("Restart");
    step(1.6f);
    game()->gameResult(2);
    EXPECT_EQ(stored("save"), saved);
    EXPECT_EQ(stored("showsave"), " 1.e4 e5");
    EXPECT_EQ(Preferences::shared().getInteger("startcolor", -1), 0);
}
