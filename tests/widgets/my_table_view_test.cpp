/*
 * Checks when a touch on a list counts as a tap on a row, and what the list remembers of the
 * touch. Touches go through the shared dispatcher to a table in a scene, and Rows, its data source
 * and delegate, records the index of each row reported. Time comes from the fixture's `now`, so a
 * test calls at() before an event whose time matters.
 */
#include "widgets/my_table_view.h"

#include <gtest/gtest.h>

#include "rows.h"
#include "tests/fixtures/director_fixture.h"

using namespace platform;

namespace {

// A 480 x 400 list of 100 rows at the window's bottom left, first row at the top, timed by
// a clock the test sets.
class MyTableViewTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        table = MyTableView::create(&rows, {480, 400});
        table->setVerticalFillOrder(FillOrder::TopDown);
        table->setDelegate(&rows);
        table->setClock([this] { return now; });
        scene->addChild(table);
    }
    // Splits milliseconds into seconds and microseconds: at(1234) adds one second to the base and
    // sets micros to 234000.
    void at(std::int64_t ms) { now = {1700000000 + ms / 1000, static_cast<int>(ms % 1000) * 1000}; }

    Rows rows;
    std::shared_ptr<MyTableView> table;
    TimeOfDay now;
};

// Seconds and microseconds are subtracted apart, and the microsecond difference is cut to
// milliseconds toward zero. In the last case 100 - 999000 = -998900 gives -998, so the result is
// 1000 - 998 = 2 although only 1.1 ms passed.
TEST(TapRule, DurationIsWholeMillisecondsWithTheMicrosecondsTruncated) {
    struct Case {
        TimeOfDay start, end;
        std::int64_t ms;
    } cases[] = {
        {{10, 0}, {10, 149000}, 149},
        {{10, 0}, {10, 149999}, 149},
        {{10, 0}, {10, 150000}, 150},
        {{10, 999900}, {11, 149800}, 150},  // 149.9 ms across a second: 1000 - 850
        {{10, 500000}, {11, 400000}, 900},
        {{2147483647, 999000}, {2147483648, 100}, 2},  // past the 32-bit seconds
    };
    for (const Case& c : cases)
        EXPECT_EQ(tapDurationMs(c.start, c.end), c.ms) << c.start.seconds << "." << c.start.micros;
}

TEST_F(MyTableViewTest, OnlyAQuickStillOneFingerTouchSelectsItsRow) {
    // The limits, 150 ms and 10 points, already fail. Each axis is judged alone: 9.9 both ways is
    // 14 points diagonally and still selects.
    struct Case {
        const char* name;
        int ms;
        Vec2 move;  // from the start to the last reported point
        bool selects;
    } cases[] = {
        {"still, at once", 0, {0, 0}, true},
        {"still, 149 ms", 149, {0, 0}, true},
        {"still, 150 ms", 150, {0, 0}, false},
        {"still, 2 s", 2000, {0, 0}, false},
        {"9.9 right", 50, {9.9f, 0}, true},
        {"10 right", 50, {10, 0}, false},
        {"9.9 left", 50, {-9.9f, 0}, true},
        {"10 left", 50, {-10, 0}, false},
        {"9.9 up", 50, {0, 9.9f}, true},
        {"10 down", 50, {0, -10}, false},
        {"9.9 both ways", 100, {9.9f, -9.9f}, true},
    };
    auto& td = Director::shared().touchDispatcher();
    int row = 0;
    for (const Case& c : cases) {
        rows.touched.clear();
        // An earlier case may have scrolled the list; this puts row 0 back at the top.
        table->setContentOffset(table->minContainerOffset());
        Vec2 start{100, 380 - 40.f * row};  // inside row `row` from the top
        at(0);
        td.touchBegan(1, start);
        if (c.move.x != 0 || c.move.y != 0) td.touchMoved(1, start + c.move);
        at(c.ms);
        td.touchEnded(1, start + c.move);
        if (c.selects)
            EXPECT_EQ(rows.touched, std::vector<int>{row}) << c.name;
        else
            EXPECT_TRUE(rows.touched.empty()) << c.name;
        row = (row + 1) % 5;
    }
}

TEST_F(MyTableViewTest, TwoFingersSelectNothingAndTheNextTapDoes) {
    auto& td = Director::shared().touchDispatcher();
    // No finger moves and only 30 ms pass, so the second finger alone prevents the tap.
    at(0);
    td.touchBegan(1, {100, 380});
    td.touchBegan(2, {300, 300});
    at(30);
    td.touchEnded(1, {100, 380});
    td.touchEnded(2, {300, 300});
    // The other order of lifting.
    td.touchBegan(1, {100, 380});
    td.touchBegan(2, {300, 300});
    td.touchEnded(2, {300, 300});
    td.touchEnded(1, {100, 380});
    EXPECT_TRUE(rows.touched.empty());

    tap({100, 380});
    EXPECT_EQ(rows.touched, std::vector<int>{0});
}

TEST_F(MyTableViewTest, AHiddenListSelectsNothingButScrollsOnceShownAgain) {
    auto& td = Director::shared().touchDispatcher();
    at(0);
    td.touchBegan(1, {100, 380});
    table->setVisible(false);
    td.touchEnded(1, {100, 380});
    table->setVisible(true);
    EXPECT_TRUE(rows.touched.empty());

    float top = table->contentOffset().y;
    td.touchBegan(1, {100, 100});
    // Ten steps of 10 points; the offset must follow by the full 100, with nothing lost to the tap
    // limit.
    for (int i = 1; i <= 10; ++i) td.touchMoved(1, {100, 100.f + 10 * i});
    td.touchEnded(1, {100, 200});
    EXPECT_EQ(table->contentOffset().y, top + 100);
}

TEST_F(MyTableViewTest, KeepsWhereAndWhenTheTouchBeganAndWasLastSeen) {
    auto& td = Director::shared().touchDispatcher();
    EXPECT_EQ(table->touchStart, (Vec2{0, 0}));
    at(1234);
    td.touchBegan(1, {50, 60});
    EXPECT_EQ(table->touchLast, (Vec2{50, 60}));
    td.touchMoved(1, {52, 90});
    at(1500);
    td.touchEnded(1, {52, 90});
    EXPECT_EQ(table->touchStart, (Vec2{50, 60}));
    EXPECT_EQ(table->touchLast, (Vec2{52, 90}));
    EXPECT_EQ(table->touchStartTime.micros, 234000);
    // From 1234 to 1500 is 266 ms; the move in between leaves the start time alone.
    EXPECT_EQ(tapDurationMs(table->touchStartTime, table->touchEndTime), 266);
}

}  // namespace
