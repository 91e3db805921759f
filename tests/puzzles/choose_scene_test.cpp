#include "puzzles/choose_scene.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/prefs.h"
#include "platform/preferences.h"
#include "puzzle_screens.h"
#include "puzzles/mess_quest.h"
#include "puzzles/quest.h"
#include "puzzles/tactics_quest.h"
#include "tests/fixtures/screen_stand_ins.h"
#include "widgets/scoll.h"

using namespace platform;

namespace {

// The chooser of set 2 with 60 puzzles in its file: 60-point rows, 12 of them in view.
class ChooseSceneTest : public PuzzleScreensTest {
  protected:
    static constexpr float kRow = 40 * sr, kView = 0.9f * H;

    void SetUp() override {
        PuzzleScreensTest::SetUp();
        writePuzzles(2, 60);
        prefs::setPuzzleCount(2, 60);
    }
    ChooseScene* open(int set) {
        run(ChooseScene::scene(set));
        return screen<ChooseScene>();
    }
    static TableView& table(ChooseScene& c) {
        return *dynamic_cast<TableView*>(c.getChildByTag(ChooseScene::kTableTag));
    }
    // Every visible row shows its own number and done mark.
    static int expectRowsFollowTheirPuzzles(ChooseScene& c) {
        TableView& t = table(c);
        int shown = 0;
        for (int i = 0; i < c.puzzleCount; ++i) {
            TableViewCell* cell = t.cellAtIndex(i);
            if (!cell) continue;
            ++shown;
            EXPECT_EQ(labelText(*cell, ChooseScene::kRowTextTag), "No." + std::to_string(i + 1));
            EXPECT_EQ(cell->getChildByTag(ChooseScene::kDoneMarkTag)->isVisible(),
                      prefs::puzzleFinished(i + 1, c.puzzleSet))
                << i;
        }
        return shown;
    }
    // The centre of a row in view, from the top.
    static Vec2 rowInView(int fromTop) { return {100, kView - (fromTop + 0.5f) * kRow}; }
    // The content offset that shows row `top` (from 0) at the top of the view.
    static float offsetShowing(int top) { return kView - (60 - top) * kRow; }
};

TEST_F(ChooseSceneTest, RowsShowTheirNumbersAndDoneMarksAlsoAfterScrolling) {
    prefs::setPuzzleFinished(3, 2, true);
    prefs::setPuzzleFinished(45, 2, true);
    prefs::setPuzzleFinished(4, 3, true);  // another set's
    prefs::setPuzzleRetried(45, 2, true);  // solved after a wrong try
    ChooseScene* c = open(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->puzzleCount, 60);
    TableView& t = table(*c);
    EXPECT_EQ(t.viewSize(), (Size{W, kView}));
    EXPECT_EQ(t.contentOffset().y, offsetShowing(0));
    EXPECT_GE(expectRowsFollowTheirPuzzles(*c), 12);
    EXPECT_TRUE(t.cellAtIndex(2)->getChildByTag(ChooseScene::kDoneMarkTag)->isVisible());
    EXPECT_NE(labelWith(*c, "T:gametitle3"), nullptr);

    for (int i = 0; i < 6; ++i) drag({100, 100}, {100, 500});
    step(5);
    ASSERT_EQ(t.cellAtIndex(0), nullptr);
    EXPECT_GT(expectRowsFollowTheirPuzzles(*c), 10);
    t.setContentOffset({0, offsetShowing(38)});
    ASSERT_NE(t.cellAtIndex(44), nullptr);
    expectRowsFollowTheirPuzzles(*c);
    // The two kinds of solved puzzle carry marks of their own, also in a reused row: the
    // blue dot, and the empty ring tinted, which takes the tint pure in its white fill.
    auto frameOf = [](Node* mark) { return dynamic_cast<Sprite*>(mark)->frame().rect; };
    auto sheetFrame = [](const char* name) { return SpriteFrameCache::shared().frame(name)->rect; };
    Node* retried = t.cellAtIndex(44)->getChildByTag(ChooseScene::kDoneMarkTag);
    EXPECT_TRUE(retried->isVisible());
    EXPECT_EQ(frameOf(retried), sheetFrame("circle1.png"));
    const Color3B retriedColour = retried->color();
    EXPECT_NE(retriedColour, (Color3B{255, 255, 255}));
    t.setContentOffset({0, offsetShowing(0)});
    ASSERT_NE(t.cellAtIndex(2), nullptr);
    Node* clean = t.cellAtIndex(2)->getChildByTag(ChooseScene::kDoneMarkTag);
    EXPECT_EQ(frameOf(clean), sheetFrame("circle2.png"));
    EXPECT_EQ(clean->color(), (Color3B{255, 255, 255}));
}

TEST_F(ChooseSceneTest, TappingARowStoresTheOffsetAndOpensThatPuzzle) {
    ChooseScene* c = open(2);
    table(*c).setContentOffset({0, offsetShowing(28)});
    tapAndFrame(rowInView(3));
    // Puzzle 32 of the set, line 32 of its file, is in play.
    StandIn* game = runningStandIn();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->screen, "game");
    EXPECT_EQ(game->setup.mode, 2);
    EXPECT_EQ(game->setup.puzzleNo, 32);
    EXPECT_EQ(game->setup.puzzleSet, 2);
    EXPECT_EQ(game->setup.fen, fenOf(32));
    EXPECT_FLOAT_EQ(prefs::chooserOffset(2), offsetShowing(28));
    // Flushed at once.
    Preferences reread;
    reread.open(Preferences::shared().path());
    EXPECT_FLOAT_EQ(reread.getFloat("mate2offset", 0), offsetShowing(28));
    EXPECT_EQ(sound.count("effect button.wav"), 0);

    // Back in the chooser the list is where it was; another set keeps its own place.
    c = open(2);
    EXPECT_FLOAT_EQ(table(*c).contentOffset().y, offsetShowing(28));
    EXPECT_FLOAT_EQ(c->scrollThumb->position().y, kView * -offsetShowing(28) / (60 * kRow));
    EXPECT_NE(table(*c).cellAtIndex(31), nullptr);
    writePuzzles(21, 30);
    prefs::setPuzzleCount(21, 30);
    c = open(21);
    EXPECT_FLOAT_EQ(table(*c).contentOffset().y, kView - 30 * kRow);
}

TEST_F(ChooseSceneTest, AnOffsetOfZeroOrOutsideTheListIsNotTakenAsItStands) {
    struct Case {
        float stored, shown;
    } cases[] = {
        {0, kView - 60 * kRow},      // 0 is nothing stored: the first row at the top
        {-1e6f, kView - 60 * kRow},  // the set has become shorter: its first row
        {500, 0},                    // past the last row: the last row
        {-10 * kRow, -10 * kRow},    // in range: as stored
        // No number at all: nothing stored, and the list is not left blank.
        {std::numeric_limits<float>::quiet_NaN(), kView - 60 * kRow},
        {std::numeric_limits<float>::infinity(), kView - 60 * kRow},
        {-std::numeric_limits<float>::infinity(), kView - 60 * kRow},
    };
    for (const Case& c : cases) {
        prefs::setChooserOffset(2, c.stored);
        ChooseScene* chooser = open(2);
        EXPECT_FLOAT_EQ(table(*chooser).contentOffset().y, c.shown) << c.stored;
    }
    // Offset 0 when the list was scrolled to its very end is stored as it is.
    ChooseScene* chooser = open(2);
    table(*chooser).setContentOffset({0, 0});
    tapAndFrame(rowInView(11));
    EXPECT_FLOAT_EQ(prefs::chooserOffset(2), 0);
    chooser = open(2);
    EXPECT_FLOAT_EQ(table(*chooser).contentOffset().y, kView - 60 * kRow);
}

TEST_F(ChooseSceneTest, TheThumbAndTheListMoveTogether) {
    ChooseScene* c = open(2);
    Scoll* thumb = c->scrollThumb;
    ASSERT_NE(thumb, nullptr);
    EXPECT_FLOAT_EQ(thumb->position().x, 0.95f * W);
    EXPECT_FLOAT_EQ(thumb->scale(), sr * 0.6f);
    EXPECT_FLOAT_EQ(thumb->trackRange.second, kView);
    EXPECT_FLOAT_EQ(thumb->contentRange.second, 60 * kRow);
    EXPECT_FLOAT_EQ(thumb->position().y, kView);  // placed at the top of its track

    drag({100, 100}, {100, 400});
    float offset = table(*c).contentOffset().y;
    EXPECT_FLOAT_EQ(thumb->position().y, kView * -offset / (60 * kRow));

    // Dragging the thumb to the bottom of its track shows the last rows.
    Vec2 on = thumb->position();
    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(1, on);
    td.touchMoved(1, {on.x, 200});
    td.touchMoved(1, {on.x, 5});
    td.touchEnded(1, {on.x, 5});
    EXPECT_FLOAT_EQ(table(*c).contentOffset().y, 0);
    EXPECT_FLOAT_EQ(thumb->position().y, 0);
    EXPECT_NE(table(*c).cellAtIndex(59), nullptr);
}

TEST_F(ChooseSceneTest, AMissingOrShortFileShowsTheRowsItHoldsAndSaysSo) {
    prefs::setPuzzleCount(3, 3000);
    prefs::setPuzzleCount(13, 1754);
    writePuzzles(13, 20);
    struct Case {
        int set, rows;
        const char* log;
    } cases[] = {{3, 0, "set 3: mate3.txt holds 0 of its 3000 puzzles; the list shows 0"},
                 {13, 20, "set 13: mate13.txt holds 20 of its 1754 puzzles; the list shows 20"},
                 {2, 60, nullptr}};
    for (const Case& c : cases) {
        LogCapture log;
        ChooseScene* chooser = open(c.set);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->puzzleCount, c.rows);
        bool logged = false;
        for (const std::string& l : log.lines) logged |= c.log && l == c.log;
        EXPECT_EQ(logged, c.log != nullptr) << c.set;
    }
    ChooseScene* empty = open(3);
    EXPECT_FLOAT_EQ(empty->scrollThumb->position().y, kView);  // at the top, no division by 0
    Scene* before = Director::shared().runningScene();
    tapAndFrame(rowInView(0));
    drag({100, 100}, {100, 400});
    frame();
    EXPECT_EQ(Director::shared().runningScene(), before);
}

TEST_F(ChooseSceneTest, BackLeadsToTheScreenThatListsTheSet) {
    for (int set : {13, 25}) {
        writePuzzles(set, 5);
        prefs::setPuzzleCount(set, 5);
    }
    open(2);
    tapAndFrame({0.15f * W, 0.95f * H});  // home
    EXPECT_NE(screen<Quest>(), nullptr);
    open(13);
    backKey();
    EXPECT_NE(screen<MessQuest>(), nullptr);
    open(25);
    backKey();
    EXPECT_NE(screen<TacticsQuest>(), nullptr);
    EXPECT_EQ(sound.count("effect button.wav"), 3);
}

}  // namespace
