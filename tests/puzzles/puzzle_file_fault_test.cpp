// A damaged puzzle file as a user meets it: the chooser lists the lines the file holds, a
// puzzle whose line is garbled, cut or refused by the rules (nine kings, an illegal move)
// opens a game screen that says it cannot start and whose back key leads back to the list,
// and the intact puzzles around it still play.
#include <gtest/gtest.h>

#include "app/prefs.h"
#include "game/game_scene.h"
#include "puzzle_screens.h"
#include "puzzles/choose_scene.h"
#include "tests/fixtures/engine_app_fixture.h"

using namespace platform;

namespace {

class PuzzleFileFaultTest : public PuzzleScreensTest {
  protected:
    static constexpr float kRow = 40 * sr, kView = 0.9f * H;
    static Vec2 row(int fromTop) { return {100, kView - (fromTop + 0.5f) * kRow}; }
    static std::string storedLineOf(int n) {
        return *puzzle::scrambleLine(puzzle::plainLine(fenOf(n)));
    }
    FakeEngineInstall fakeEngine{dir};
};

}  // namespace

TEST_F(PuzzleFileFaultTest, AGarbledOrCutLineSaysSoAndTheOthersStillPlay) {
    std::string garbled = storedLineOf(2);
    garbled[5] = static_cast<char>(garbled[5] ^ 0x21);
    const std::string cut = storedLineOf(3).substr(0, 9);
    // Both with their checksums right.
    const std::string kings =
        *puzzle::scrambleLine(puzzle::plainLine("KKKKKKKK/K7/8/8/8/8/8/k7 w - - 0 1"));
    const std::string illegal = *puzzle::scrambleLine(puzzle::plainLine(fenOf(6) + " a1a3"));
    // Seven puzzles stored, the last one cut off by the end of the file.
    dir.write("common/mate2.txt", storedLineOf(1) + "\n" + garbled + "\n" + cut + "\n" +
                                      storedLineOf(4) + "\n" + kings + "\n" + illegal + "\n" +
                                      storedLineOf(7).substr(0, 12));
    prefs::setPuzzleCount(2, 7);
    EngineHelper::GetInstance()->init();
    run(ChooseScene::scene(2));
    ASSERT_NE(screen<ChooseScene>(), nullptr);
    EXPECT_EQ(screen<ChooseScene>()->puzzleCount, 6);

    for (int n : {2, 3, 5, 6}) {
        SCOPED_TRACE(n);
        tapAndFrame(row(n - 1));
        auto* game = screen<GameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->setup().puzzleNo, n);
        EXPECT_EQ(labelText(*game, GameScene::kStatusTag), "T:puzzle_missing");
        EXPECT_FALSE(game->engineBusy());
        backKey();
        ASSERT_NE(screen<ChooseScene>(), nullptr);
        EXPECT_EQ(screen<ChooseScene>()->puzzleSet, 2);
    }
    for (int n : {1, 4}) {
        SCOPED_TRACE(n);
        tapAndFrame(row(n - 1));
        auto* game = screen<GameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->setup().fen, fenOf(n));
        EXPECT_EQ(game->board()[1][1], 'K');
        EXPECT_NE(labelText(*game, GameScene::kStatusTag), "T:puzzle_missing");
        backKey();
        ASSERT_NE(screen<ChooseScene>(), nullptr);
    }
}
