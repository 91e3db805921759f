#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/table_view.h"

// Wall-clock time as the system's time-of-day clock gives it.
struct TimeOfDay {
    std::int64_t seconds = 0;
    std::int32_t micros = 0;
};
TimeOfDay timeOfDayNow();

// Whole milliseconds from `start` to `end`, the microseconds' share truncated toward zero.
std::int64_t tapDurationMs(TimeOfDay start, TimeOfDay end);
// A touch is a tap when it lasted at most 149 ms and its last point lies less than 10
// points from its start in both axes.
bool isTap(std::int64_t durationMs, platform::Vec2 start, platform::Vec2 last);

// A table view whose rows are selected by a quick, still, one-finger tap only: a slow
// touch, a drag or a second finger never selects. Scrolling and cell reuse are the
// platform table view's. The data source and delegate are the screen that owns the view.
class MyTableView : public platform::TableView {
  public:
    using Clock = std::function<TimeOfDay()>;

    MyTableView(platform::TableViewDataSource* source, platform::Size viewSize,
                platform::NodePtr container);
    static std::shared_ptr<MyTableView> create(platform::TableViewDataSource* source,
                                               platform::Size viewSize);
    static std::shared_ptr<MyTableView> create(platform::TableViewDataSource* source,
                                               platform::Size viewSize,
                                               platform::NodePtr container);

    // Tests time touches with their own clock.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    bool touchBegan(platform::Touch& t) override;
    void touchMoved(platform::Touch& t) override;
    void touchEnded(platform::Touch& t) override;

    platform::Vec2 touchStart;
    platform::Vec2 touchLast;
    TimeOfDay touchStartTime;
    TimeOfDay touchEndTime;

  private:
    Clock clock_ = timeOfDayNow;
    bool severalFingers_ = false;  // since the gesture's first finger came down
};
