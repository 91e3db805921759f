#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/message_box.h"
#include "platform/scroll_view.h"
#include "platform/table_view.h"
#include "tests/fixtures/director_fixture.h"

using namespace platform;

namespace {
// Ten equal moves and then the release: from y 20 to y 120 the finger advances 10 at a time.
void drag(Vec2 from, Vec2 to, int id = 1) {
    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(id, from);
    for (int i = 1; i <= 10; ++i) td.touchMoved(id, from + (to - from) * (i / 10.f));
    td.touchEnded(id, to);
}

// Acts as data source and delegate at once and counts cells made, cells reused and scroll
// callbacks, so that a test can see recycling at work.
struct Rows : TableViewDataSource, TableViewDelegate {
    int count = 100, made = 0, reused = 0, scrolled = 0;
    std::vector<int> touched;
    Size cellSizeForTable(TableView*) override { return {480, 40}; }
    int numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCellPtr tableCellAtIndex(TableView* t, int) override {
        // The comma counts the reuse first and then returns the dequeued cell.
        if (auto c = t->dequeueCell()) return ++reused, c;
        ++made;
        return TableViewCell::create();
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { touched.push_back(c->idx()); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }
};
}  // namespace

TEST_F(DirectorTest, ScrollViewDragsWithinBoundsAndClipsItsContent) {
    auto view = ScrollView::create({480, 200});
    view->setDirection(ScrollDirection::Vertical);
    view->setContentSize({480, 1000});
    view->setPosition({0, 100});
    view->setContentOffset({0, 200 - 1000});  // the top of the content in view
    scene->addChild(view);

    // The finger moves up by 50 and takes the content along: -800 becomes -750.
    drag({100, 200}, {100, 250});
    EXPECT_EQ(view->contentOffset(), (Vec2{0, -750}));
    // Six drags of 140 make 840, more than the 750 left, so the offset must stop at the bound.
    drag({100, 150}, {100, 290});
    drag({100, 150}, {100, 290});
    drag({100, 150}, {100, 290});
    drag({100, 150}, {100, 290});
    drag({100, 150}, {100, 290});
    drag({100, 150}, {100, 290});
    EXPECT_EQ(view->contentOffset().y, 0);  // the bottom edge stops at the view's bottom
    drag({100, 290}, {300, 150});
    EXPECT_EQ(view->contentOffset(), (Vec2{0, -140}));  // vertical only
    drag({100, 50}, {100, 250});                        // starts below the view: not a scroll
    EXPECT_EQ(view->contentOffset(), (Vec2{0, -140}));

    // A short content sits at the top of the view when dragged.
    view->setContentSize({480, 50});
    // Content 50 high in a view of 200 rests at 200 - 50 = 150.
    drag({100, 150}, {100, 100});
    EXPECT_EQ(view->contentOffset(), (Vec2{0, 150}));

    Director::shared().drawScene();
    ASSERT_FALSE(renderer.calls.empty());
    // The clip is the first call and its removal the last, so whatever the content draws falls
    // between them.
    EXPECT_EQ(renderer.calls.front().what, "clip");
    EXPECT_EQ(renderer.calls.front().rect, (Rect{{0, 100}, {480, 200}}));
    EXPECT_EQ(renderer.calls.back().what, "unclip");
}

TEST_F(DirectorTest, FlickGlidesOnAndStops) {
    auto view = ScrollView::create({480, 200});
    view->setContentSize({480, 5000});
    view->setContentOffset({0, -4800});
    scene->addChild(view);
    // Starts at the top, with 4700 still to go after the drag, so the glide has room to run.
    drag({100, 20}, {100, 120});
    float after = view->contentOffset().y;
    step(0.5f);
    EXPECT_GT(view->contentOffset().y, after);
    step(5.0f);
    float rest = view->contentOffset().y;
    step(1.0f);
    EXPECT_EQ(view->contentOffset().y, rest);
}

// With a line step, a drag and a flick both come to rest with the content's top a whole
// number of lines above the view's; at an end the bounds still hold.
TEST_F(DirectorTest, ALineStepBringsADragOrAFlickToRestOnALine) {
    auto view = ScrollView::create({480, 200});
    view->setDirection(ScrollDirection::Vertical);
    view->setContentSize({480, 1000});
    view->setLineStep(25);
    view->setContentOffset({0, 200 - 1000});
    scene->addChild(view);
    auto onALine = [&] {
        const float above = view->contentOffset().y + 1000 - 200;
        return std::fmod(above, 25.f) == 0;
    };
    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(1, {100, 100});
    for (int y = 101; y <= 140; ++y) td.touchMoved(1, {100, static_cast<float>(y)});
    td.touchMoved(1, {100, 140});  // held still: no flick
    td.touchEnded(1, {100, 140});
    step(0.5f);
    EXPECT_EQ(view->contentOffset().y, -800 + 50);  // 40 points: the nearer line, at 50
    drag({100, 20}, {100, 120});                    // a flick
    step(5);
    EXPECT_TRUE(onALine()) << view->contentOffset().y;
    EXPECT_GT(view->contentOffset().y, -750);
    drag({100, 20}, {100, 190});
    drag({100, 20}, {100, 190});
    step(5);
    EXPECT_EQ(view->contentOffset().y, 0);  // the bottom edge stops at the view's bottom
}

TEST_F(DirectorTest, TableViewReusesCellsAndSelectsTappedRows) {
    Rows rows;
    auto table = TableView::create(&rows, {480, 200});
    table->setDelegate(&rows);
    table->setVerticalFillOrder(FillOrder::TopDown);
    table->setContentOffset({0, 200 - 4000});  // first rows in view
    scene->addChild(table);
    EXPECT_EQ(table->contentSize().height, 4000);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(10), nullptr);
    // The view shows 200 / 40 = 5 rows at a time; 7 leaves room for partly visible ones.
    EXPECT_LE(rows.made, 7);

    tap({10, 195});  // the top row
    tap({10, 130});  // row 1 spans 120..160 from the top edge at 200
    EXPECT_EQ(rows.touched, (std::vector<int>{0, 1}));

    int before = rows.made;
    // Each drag moves 160, or four rows. Twenty make 3200, within the 3800 the table can scroll,
    // so new rows keep coming into view.
    for (int i = 0; i < 20; ++i) drag({10, 20}, {10, 180});
    EXPECT_EQ(rows.made, before);  // scrolled rows reuse the cells that left
    EXPECT_GT(rows.reused, 20);
    EXPECT_GT(rows.scrolled, 0);
    EXPECT_EQ(rows.touched.size(), 2u);  // drags select nothing
    for (int i = 0; i < 8; ++i) EXPECT_EQ(table->indexFromOffset(table->offsetFromIndex(i)), i);
}

// No offset, however large or whether a number at all, overflows the search for rows.
TEST_F(DirectorTest, TableViewFindsARowOrNoneAtEveryOffset) {
    const float inf = std::numeric_limits<float>::infinity();
    for (FillOrder order : {FillOrder::TopDown, FillOrder::BottomUp}) {
        Rows rows;
        auto table = TableView::create(&rows, {480, 200});
        table->setDelegate(&rows);
        table->setVerticalFillOrder(order);
        scene->addChild(table);
        for (float y : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, -1e30f,
                        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                        2147483648.f, -2147483649.f}) {
            SCOPED_TRACE(y);
            table->setContentOffset({0, y});
            EXPECT_EQ(table->indexFromOffset({0, y}), -1);
            tap({10, 100});
        }
        EXPECT_TRUE(rows.touched.empty());
        // Back at a real offset, the rows are there again.
        table->setContentOffset({0, order == FillOrder::TopDown ? 200 - 4000.f : 0});
        EXPECT_NE(table->cellAtIndex(0), nullptr);
        table->removeFromParent();
    }
}

TEST_F(DirectorTest, MessageBoxShowsWithoutStoppingTimersAndGoesOnTap) {
    auto n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule(
        "t", [&](float) { ++ticks; }, 0.5f);
    // Claims each touch it is offered and counts it, which shows whether a tap got past the
    // message box.
    struct Claim : Node {
        int n = 0;
        bool touchBegan(Touch&) override { return ++n, true; }
    };
    auto c = std::make_shared<Claim>();
    scene->addChild(c);
    c->registerTouch(TouchDispatcher::kMenuPriority, true);

    messageBox("Engine Restart", "Eorror");
    // Two ticks of 0.5 s in one second: the timer runs on while the box is shown.
    step(1.0f);
    EXPECT_EQ(ticks, 2);
    ASSERT_NE(scene->getChildByTag(kMessageBoxTag), nullptr);
    tap({240, 400});
    EXPECT_EQ(c->n, 0);
    // The box is looked for again after one more tick, and by then it must have left the scene.
    Director::shared().tick(0.016f);
    EXPECT_EQ(scene->getChildByTag(kMessageBoxTag), nullptr);
    tap({240, 400});
    EXPECT_EQ(c->n, 1);
}
