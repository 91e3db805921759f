/*
 * Runs the puzzle menu and the two lists of sets behind it as real scenes, touches them at
 * computed points and reads back their labels, cells and the scene that follows. Quest::scene
 * takes 0 for the menu, 1 for the mate list and 2 for the tactics list. Progress goes into the
 * preferences before a scene is run, and the rows are then compared with those same preferences.
 * Sounds add up over a whole test, so each expected count depends on the taps and keys before it.
 */
#include <gtest/gtest.h>

#include "app/prefs.h"
#include "puzzle_screens.h"
#include "puzzles/choose_scene.h"
#include "puzzles/mess_quest.h"
#include "puzzles/quest.h"
#include "puzzles/tactics_quest.h"
#include "tests/fixtures/screen_stand_ins.h"
#include "widgets/my_table_view.h"

using namespace platform;

namespace {

class CategoryScreensTest : public PuzzleScreensTest {
  protected:
    // Every visible row of a list shows the texts of its own set.
    static void expectRowsFollowTheirSets(TableView& table, int firstSet, const char* key) {
        // Counts the rows really compared: cellAtIndex gives null for a row out of view, so a
        // table without cells would otherwise pass unnoticed.
        int shown = 0;
        for (int i = 0; i < table.dataSource()->numberOfCellsInTableView(&table); ++i) {
            TableViewCell* cell = table.cellAtIndex(i);
            if (!cell) continue;
            ++shown;
            // Sets are numbered from firstSet and text keys from 1: with firstSet 11 and
            // "messtitle", row 2 must show set 13 under "T:messtitle3" and "T:messtitle3_intro".
            int set = firstSet + i, n = i + 1;
            std::string title = std::string("T:") + key + std::to_string(n);
            EXPECT_EQ(labelText(*cell, SetList::kTitleTag), title) << i;
            EXPECT_EQ(labelText(*cell, SetList::kIntroTag), title + "_intro") << i;
            EXPECT_EQ(labelText(*cell, SetList::kProgressTag),
                      std::to_string(prefs::puzzlesDone(set)) + "/" +
                          std::to_string(prefs::puzzleCount(set)))
                << i;
        }
        EXPECT_GT(shown, 0);
    }
    // Gives -1 when no chooser is on screen, so one comparison covers both the wrong set and no
    // chooser at all.
    static int openedSet() {
        auto* chooser = screen<ChooseScene>();
        return chooser ? chooser->puzzleSet : -1;
    }
};

TEST_F(CategoryScreensTest, PuzzleMenuShowsSixEntriesWithTextsAndProgress) {
    prefs::setPuzzlesDone(2, 17);
    run(Quest::scene(0));
    auto* quest = screen<Quest>();
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->tag(), 0);
    // The counts of sets 1 to 4 are stored, no others.
    for (int set : {1, 2, 3, 4}) EXPECT_EQ(prefs::puzzleCount(set), puzzle::setCount(set));
    // The second argument is what comes back when no count is stored, so -1 shows that the menu
    // left set 11 alone.
    EXPECT_EQ(prefs::puzzleCount(11, -1), -1);

    EXPECT_NE(labelWith(*quest, "T:maintitle5"), nullptr);
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        // Entry centres go down from 0.85 H in steps of 0.105 H: with H = 800 they are 680 for
        // entry 1, 596 for entry 2 and 260 for entry 6.
        float y = 0.85f * H - (k - 1) * 0.105f * H;
        // The text keys run one ahead of the entries: entry 1 is "gametitle2" and entry 6
        // "gametitle7", which also heads the mate list.
        std::string key = "T:gametitle" + std::to_string(k + 1);
        Label* title = labelWith(*quest, key);
        Label* intro = labelWith(*quest, key + "_intro");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(intro, nullptr);
        EXPECT_NEAR(title->position().x, 12 * sr, 1e-3);
        // The title grows upwards from its position and the introduction hangs down from its own,
        // so longer texts spread away from the gap between them.
        EXPECT_EQ(title->anchorPoint(), (Vec2{0, 0}));
        EXPECT_EQ(intro->anchorPoint(), (Vec2{0, 1}));
        // Title over introduction, 2 s r apart, the two centred in the entry and so clear
        // of its edges.
        const Rect t = title->boundingBox(), i = intro->boundingBox();
        EXPECT_NEAR(t.minY() - i.maxY(), 2 * sr, 1e-3);
        EXPECT_NEAR((t.maxY() + i.minY()) / 2, y, 1e-3);
        EXPECT_LT(t.maxY(), y + 0.103f * H / 2);
        EXPECT_GT(i.minY(), y - 0.103f * H / 2);
    }
    const char* progress[] = {"0/3592", "17/3633", "0/3000"};
    for (const char* p : progress) {
        Label* l = labelWith(*quest, p);
        ASSERT_NE(l, nullptr) << p;
        EXPECT_NEAR(l->position().x, W - 12 * sr, 1e-3);
        EXPECT_EQ(l->anchorPoint(), (Vec2{1, 1}));
    }
    int progressLabels = 0;
    // Each comparison adds 0 or 1, so a slash in any other label of the menu would upset this
    // count too.
    for (Label* l : labels(*quest)) progressLabels += l->string().find('/') != std::string::npos;
    EXPECT_EQ(progressLabels, 4);  // none for the two lists
}

TEST_F(CategoryScreensTest, PuzzleMenuEntriesOpenTheirSetsAndListsSilently) {
    struct Case {
        int entry;
        int set;   // the chooser opened, or 0
        int list;  // the list opened (its layer tag), or -1
    } cases[] = {{1, 1, -1}, {2, 2, -1}, {3, 3, -1}, {4, 4, -1}, {5, 0, 2}, {6, 0, 1}};
    // The menu is run again for each entry, since the tap before has replaced it with another
    // screen.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        run(Quest::scene(0));
        tapAndFrame({0.5f * W, 0.85f * H - (c.entry - 1) * 0.105f * H});
        EXPECT_EQ(openedSet(), c.set ? c.set : -1);
        EXPECT_EQ(screen<MessQuest>() != nullptr, c.list == 1);
        EXPECT_EQ(screen<TacticsQuest>() != nullptr, c.list == 2);
        if (c.list >= 0) {
            EXPECT_EQ(Director::shared().runningScene()->children()[0]->tag(), c.list);
        }
    }
    // Checked before the home button and the back key are used, as those two do sound and bring
    // the count to 2.
    EXPECT_EQ(sound.count("effect button.wav"), 0);

    run(Quest::scene(0));
    tapAndFrame({0.15f * W, 0.95f * H});  // home
    EXPECT_EQ(standInScreen(), "main menu");
    run(Quest::scene(0));
    backKey();
    EXPECT_EQ(standInScreen(), "main menu");
    EXPECT_EQ(sound.count("effect button.wav"), 2);

    // An argument past the three known screens gives a scene without any layer.
    EXPECT_TRUE(Quest::scene(3)->children().empty());
}

TEST_F(CategoryScreensTest, MateListRowsShowTheirSetsAndOpenTheirChoosers) {
    prefs::setPuzzlesDone(13, 5);
    run(Quest::scene(1));
    auto* list = screen<MessQuest>();
    ASSERT_NE(list, nullptr);
    for (const puzzle::SetInfo& s : puzzle::mateSets())
        EXPECT_EQ(prefs::puzzleCount(s.set), s.count) << s.set;
    // Set 21 belongs to the tactics list, so opening the mate list must not have stored its count.
    EXPECT_EQ(prefs::puzzleCount(21, -1), -1);
    EXPECT_NE(labelWith(*list, "T:gametitle7"), nullptr);

    auto* table = dynamic_cast<MyTableView*>(list->getChildByTag(SetList::kTableTag));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->viewSize(), (Size{W, 0.9f * H}));
    EXPECT_EQ(table->dataSource()->numberOfCellsInTableView(table), 7);
    EXPECT_EQ(table->dataSource()->cellSizeForTable(table), (Size{W, 65 * sr}));
    expectRowsFollowTheirSets(*table, 11, "messtitle");
    // Row index 2 is set 13, whose 5 solved puzzles were stored before the list was built.
    EXPECT_EQ(labelText(*table->cellAtIndex(2), SetList::kProgressTag), "5/1754");
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first->getChildByTag(SetList::kRowBackgroundTag), nullptr);  // midbg behind the row
    // The introduction wraps where the progress text ends, inside the window.
    auto* intro = dynamic_cast<Label*>(first->getChildByTag(SetList::kIntroTag));
    EXPECT_FLOAT_EQ(intro->position().x + intro->style().boxWidth, W - 12 * sr);

    // Row 3 from the top spans 720 - 3 * 97.5 .. 720 - 2 * 97.5.
    tapAndFrame({100, 720 - 2.5f * 65 * sr});
    // The tap is at 720 - 2.5 * 97.5 = 476.25, the middle of the third row, and 11 + 2 is set 13.
    EXPECT_EQ(openedSet(), 13);
    run(Quest::scene(1));
    backKey();
    EXPECT_NE(screen<Quest>(), nullptr);
    EXPECT_EQ(sound.count("effect button.wav"), 0);  // the mate list goes back silently
}

TEST_F(CategoryScreensTest, TacticsListReusesCellsWithTheRightTextsAfterScrolling) {
    // Every set gets a different number, from 63 for set 21 to 90 for set 30, so a reused cell
    // that kept its old progress text is noticed.
    for (int set = 21; set <= 30; ++set) prefs::setPuzzlesDone(set, set * 3);
    run(Quest::scene(2));
    auto* list = screen<TacticsQuest>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tag(), 2);
    auto* table = dynamic_cast<MyTableView*>(list->getChildByTag(SetList::kTableTag));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->viewSize(), (Size{1.1f * W, 0.9f * H}));
    EXPECT_EQ(table->dataSource()->numberOfCellsInTableView(table), 10);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // The last row must start out of view, or the scrolling below would prove nothing about reused
    // cells.
    EXPECT_EQ(table->cellAtIndex(9), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getChildByTag(SetList::kRowBackgroundTag), nullptr);
    expectRowsFollowTheirSets(*table, 21, "tactics");

    // Finger up the list until its last row shows: the cells of the first rows come back.
    for (int i = 0; i < 5; ++i) drag({100, 100}, {100, 400});
    step(3);
    ASSERT_NE(table->cellAtIndex(9), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    expectRowsFollowTheirSets(*table, 21, "tactics");
    EXPECT_EQ(sound.count("effect button.wav"), 0);

    tapAndFrame({100, 30});  // the bottom row: set 30
    EXPECT_EQ(openedSet(), 30);
    run(Quest::scene(2));
    tapAndFrame({0.15f * W, 0.95f * H});
    EXPECT_NE(screen<Quest>(), nullptr);
    // Only the home button has sounded; opening set 30 added nothing.
    EXPECT_EQ(sound.count("effect button.wav"), 1);
}

TEST_F(CategoryScreensTest, ATallIntroductionIsSqueezedIntoItsRowAndAReusedCellIsNot) {
    // 4 lines of 0.27 r s 37 = 14.985 points are 59.94 points, more than 32.25 s r.
    writeTexts({{"tactics1_intro", "a\nb\nc\nd"}, {"tactics2_intro", "a\nb\nc"}});
    run(Quest::scene(2));
    auto* table =
        dynamic_cast<TableView*>(screen<TacticsQuest>()->getChildByTag(SetList::kTableTag));
    // Looks the cell up anew at each call, because scrolling hands cells to other rows. It does
    // not check for null, so it may only be asked for rows in view.
    auto intro = [&](int i) { return table->cellAtIndex(i)->getChildByTag(SetList::kIntroTag); };
    float ym = 32.25f * sr;
    // With sr = 1.5 the room is 48.375 points, so the four lines of 59.94 shrink to about 0.807 of
    // their height while their width stays.
    EXPECT_FLOAT_EQ(intro(0)->scaleY(), ym / (4 * 0.27f * 2 * 0.75f * 37));
    EXPECT_FLOAT_EQ(intro(0)->scaleX(), 1);
    // Three lines take 44.955 points, under the 48.375 there are.
    EXPECT_FLOAT_EQ(intro(1)->scaleY(), 1);  // 3 lines fit
    EXPECT_FLOAT_EQ(intro(2)->scaleY(), 1);

    for (int i = 0; i < 5; ++i) drag({100, 100}, {100, 400});
    step(3);
    // Row 0 has been scrolled away, so any scale other than 1 here would be its squeeze left
    // behind in a cell now used by another row.
    for (int i = 0; i < 10; ++i) {
        if (TableViewCell* cell = table->cellAtIndex(i)) {
            EXPECT_FLOAT_EQ(cell->getChildByTag(SetList::kIntroTag)->scaleY(), 1) << i;
        }
    }
}

TEST_F(CategoryScreensTest, ADragAcrossAListOpensNothing) {
    run(Quest::scene(1));
    Scene* before = Director::shared().runningScene();
    // The finger starts in the third row, which spans 427.5 to 525, and lifts in the second;
    // neither may count as tapped.
    drag({100, 500}, {100, 530});
    // Lets a frame pass, so that a scene change asked for by the touch would show in the
    // comparison.
    frame();
    EXPECT_EQ(Director::shared().runningScene(), before);
}

}  // namespace
