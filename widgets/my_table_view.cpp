/*
 * Turns a touch on the table into a row selection when it is short and nearly still. The begin
 * handler records the start point, the start time and whether several fingers are down; moves
 * update the last point. The end handler weighs these together and tells the delegate which cell
 * was hit, while the scroll view still receives each event.
 */
#include "widgets/my_table_view.h"

#include <sys/time.h>

#include "platform/log.h"

using namespace platform;

namespace {
constexpr std::int64_t kMaxTapMs = 149;
constexpr float kMaxTapTravel = 10;  // points, exclusive
}  // namespace

TimeOfDay timeOfDayNow() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return {static_cast<std::int64_t>(tv.tv_sec), static_cast<std::int32_t>(tv.tv_usec)};
}

std::int64_t tapDurationMs(TimeOfDay start, TimeOfDay end) {
    // The microsecond difference may be negative: from 1 s 950000 to 2 s 50000 gives 1000 - 900 =
    // 100 ms.
    return (end.seconds - start.seconds) * 1000 + (end.micros - start.micros) / 1000;
}

bool isTap(std::int64_t durationMs, Vec2 start, Vec2 last) {
    float dx = start.x - last.x, dy = start.y - last.y;
    return durationMs <= kMaxTapMs && dx > -kMaxTapTravel && dx < kMaxTapTravel &&
           dy > -kMaxTapTravel && dy < kMaxTapTravel;
}

MyTableView::MyTableView(TableViewDataSource* source, Size viewSize, NodePtr container)
    : TableView(source, viewSize, std::move(container)) {}

std::shared_ptr<MyTableView> MyTableView::create(TableViewDataSource* source, Size viewSize) {
    return create(source, viewSize, nullptr);
}

std::shared_ptr<MyTableView> MyTableView::create(TableViewDataSource* source, Size viewSize,
                                                 NodePtr container) {
    auto t = std::make_shared<MyTableView>(source, viewSize, std::move(container));
    t->reloadData();
    return t;
}

bool MyTableView::touchBegan(Touch& t) {
    if (!ScrollView::touchBegan(t)) return false;
    log("touch begin");
    touchStart = touchLast = t.location;
    touchStartTime = clock_();
    // Stays set after the extra finger lifts, so the remaining one cannot select although
    // touchCount() is 1 again.
    severalFingers_ = touchCount() > 1;
    return true;
}

void MyTableView::touchMoved(Touch& t) {
    touchLast = t.location;
    ScrollView::touchMoved(t);
}

void MyTableView::touchEnded(Touch& t) {
    log("touch end");
    touchEndTime = clock_();
    // A hidden list selects nothing, but its touch still ends so that it scrolls again.
    bool tap = isVisible() && touchCount() == 1 && !severalFingers_ &&
               isTap(tapDurationMs(touchStartTime, touchEndTime), touchStart, touchLast);
    // Travel was judged from the last move, but the cell is looked up where the finger lifted; a
    // point over no cell selects nothing.
    if (tap && delegate())
        if (TableViewCell* cell = cellAtPoint(t.location)) delegate()->tableCellTouched(this, cell);
    // The platform table view's own selection is skipped: only the rule above selects.
    ScrollView::touchEnded(t);
}
