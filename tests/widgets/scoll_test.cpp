#include "widgets/scoll.h"

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "rows.h"
#include "tests/fixtures/director_fixture.h"
#include "tests/fixtures/test_files.h"
#include "widgets/my_table_view.h"

using namespace platform;

namespace {

// A 480 x 720 list and its thumb, a 12 x 60 image, on a track from 0 to 720 at x = 456.
class ScollTest : public DirectorTest {
  protected:
    static constexpr float kTrack = 720;

    void SetUp() override {
        DirectorTest::SetUp();
        dir.write("quest_done.png", png(12, 60));
        Resources::shared().setSearchPaths({dir.path()});
        table = MyTableView::create(&rows, {480, kTrack});
        table->setVerticalFillOrder(FillOrder::TopDown);
        scene->addChild(table);
        thumb = Scoll::ScollWithTexture("quest_done.png", {0, kTrack}, {0, content()}, false);
        thumb->setPosition({456, 0});
        thumb->setLayer(table.get());
        scene->addChild(thumb);
    }
    float content() const { return 40.f * rows.count; }
    void drag(std::vector<float> ys, float x = 456) {
        auto& td = Director::shared().touchDispatcher();
        td.touchBegan(1, {x, thumb->position().y});
        for (float y : ys) td.touchMoved(1, {x, y});
        td.touchEnded(1, {x, ys.back()});
    }

    TempDir dir;
    Rows rows;  // 100 rows: 4000 points of content
    std::shared_ptr<MyTableView> table;
    std::shared_ptr<Scoll> thumb;
};

TEST_F(ScollTest, PlacementFollowsTheOffsetFromTheTopOfTheTrackToItsBottom) {
    EXPECT_EQ(thumb->rect(), (Rect{{-6, -30}, {12, 60}}));
    thumb->setScollPos(-content());  // as the chooser places it first
    EXPECT_FLOAT_EQ(thumb->position().y, kTrack);
    thumb->setScollPos(-(content() - kTrack));  // the list at its first row
    EXPECT_FLOAT_EQ(thumb->position().y, kTrack * (content() - kTrack) / content());
    thumb->setScollPos(-2000);
    EXPECT_FLOAT_EQ(thumb->position().y, kTrack / 2);
    thumb->setScollPos(0);  // the list at its last row
    EXPECT_FLOAT_EQ(thumb->position().y, 0);
    EXPECT_FLOAT_EQ(thumb->position().x, 456);

    // An empty list has no content height to divide by: the thumb stays at the top.
    thumb->setSize({0, kTrack}, {0, 0});
    thumb->setScollPos(0);
    EXPECT_FLOAT_EQ(thumb->position().y, kTrack);
}

TEST_F(ScollTest, DraggingMapsTheTrackOntoTheListAndSnapsAtItsEnds) {
    struct Case {
        float y, offset;
    } cases[] = {
        {0.99f * kTrack, -(4000 - kTrack)},  // above 0.98 of the track: the first row
        {0.981f * kTrack, -(4000 - kTrack)},
        {0.5f * kTrack, -2000},
        {0.25f * kTrack, -1000},
        {0.009f * kTrack, 0},  // below 0.01: the last row
    };
    for (const Case& c : cases) {
        drag({c.y});
        EXPECT_FLOAT_EQ(table->contentOffset().y, c.offset) << c.y;
        EXPECT_FLOAT_EQ(thumb->dragFraction, c.y / kTrack) << c.y;
    }
}

TEST_F(ScollTest, ADragOutsideTheTrackIsIgnoredUntilItComesBack) {
    thumb->setScollPos(-2000);
    drag({0.5f * kTrack, kTrack + 5, kTrack, -1});
    EXPECT_FLOAT_EQ(table->contentOffset().y, -2000);
    EXPECT_FLOAT_EQ(thumb->position().y, kTrack / 2);
    drag({kTrack + 50, 0.25f * kTrack});
    EXPECT_FLOAT_EQ(table->contentOffset().y, -1000);
}

TEST_F(ScollTest, TheThumbSwallowsItsDragsAndLeavesOtherTouchesToTheList) {
    thumb->setScollPos(-2000);
    float start = table->contentOffset().y;
    drag({kTrack / 2 + 30, kTrack / 2 + 60});  // the list alone would move 60 points
    EXPECT_FLOAT_EQ(table->contentOffset().y, -(kTrack / 2 + 60) / kTrack * 4000);
    step(1);  // and no glide follows
    EXPECT_FLOAT_EQ(table->contentOffset().y, -(kTrack / 2 + 60) / kTrack * 4000);

    start = table->contentOffset().y;
    drag({thumb->position().y + 60}, 200);  // beside the thumb: the list scrolls by hand
    EXPECT_FLOAT_EQ(table->contentOffset().y, start + 60);
    EXPECT_FLOAT_EQ(thumb->dragFraction, (kTrack / 2 + 60) / kTrack);
}

TEST_F(ScollTest, AShortListIsNotDraggedPastItsFirstRow) {
    rows.count = 5;  // 200 points in a 720 point view
    table->reloadData();
    thumb->setSize({0, kTrack}, {0, content()});
    drag({0.5f * kTrack});
    EXPECT_FLOAT_EQ(table->contentOffset().y, table->minContainerOffset().y);
    EXPECT_FLOAT_EQ(table->contentOffset().y, kTrack - 200);
}

}  // namespace
