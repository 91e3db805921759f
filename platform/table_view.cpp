/*
 * Shows rows from a data source in a vertical scroll view while holding cells only for the rows
 * that meet the view. Reloading and scrolling both end in layoutCells, which moves cells that left
 * the view into a free pool and asks the source for the rows that came in. The source can take
 * pooled cells back through dequeueCell. Row positions are in container space with y up, so
 * top-down order counts from the content's height.
 */
#include "platform/table_view.h"

#include <algorithm>

namespace platform {

namespace {
// floor(rows) as a row number held to -1..n, so that no offset (huge, infinite or no
// number at all) overflows the conversion; no number is -1, before every row.
int rowAt(float rows, int n) {
    // The negated test catches NaN, for which every comparison is false; testing rows < 0 would
    // let it reach the conversion.
    if (!(rows >= 0)) return -1;
    if (rows >= float(n)) return n;
    return int(rows);
}
}  // namespace

TableView::TableView(TableViewDataSource* source, Size viewSize, NodePtr container)
    : ScrollView(viewSize, std::move(container)), source_(source) {
    setDirection(ScrollDirection::Vertical);
}

std::shared_ptr<TableView> TableView::create(TableViewDataSource* source, Size viewSize,
                                             NodePtr container) {
    auto t = std::make_shared<TableView>(source, viewSize, std::move(container));
    t->reloadData();
    return t;
}

// Setting the same order again keeps the scroll position; a real change rebuilds the rows and
// scrolls to row 0.
void TableView::setVerticalFillOrder(FillOrder o) {
    if (o == order_) return;
    order_ = o;
    reloadData();
    setContentOffset(o == FillOrder::TopDown ? minContainerOffset() : Vec2{0, 0});
}

// Pools all visible cells so that the source is asked for each row in view again, even where the
// index is unchanged.
void TableView::reloadData() {
    for (auto& [i, cell] : visible_) {
        cell->removeFromParent();
        free_.push_back(cell);
    }
    visible_.clear();
    int n = source_ ? source_->numberOfCellsInTableView(this) : 0;
    Size cell = source_ ? source_->cellSizeForTable(this) : Size{};
    ScrollView::setContentSize({viewSize().width, std::max(0, n) * cell.height});
    layoutCells();
}

// Null means the source must create a cell. A reused one is not reset here, so the source has to
// fill it anew.
TableViewCellPtr TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    auto c = free_.back();
    free_.pop_back();
    return c;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = visible_.find(idx);
    return it == visible_.end() ? nullptr : it->second.get();
}

// Gives the row's lower left corner. With content 500 high and rows of 100, row 0 is at y 400 in
// top-down order and at 0 otherwise.
Vec2 TableView::offsetFromIndex(int idx) const {
    float h = source_->cellSizeForTable(const_cast<TableView*>(this)).height;
    if (order_ == FillOrder::TopDown) return {0, contentSize().height - (idx + 1) * h};
    return {0, idx * h};
}

int TableView::indexFromOffset(Vec2 offset) const {
    auto* self = const_cast<TableView*>(this);
    float h = source_->cellSizeForTable(self).height;
    int n = source_->numberOfCellsInTableView(self);
    if (h <= 0) return -1;
    // Inverts offsetFromIndex: in top-down order y 400 gives (500 - 400) / 100 - 1 = 0. Offsets
    // outside the rows give -1.
    int idx = order_ == FillOrder::TopDown ? rowAt((contentSize().height - offset.y) / h - 1, n)
                                           : rowAt(offset.y / h, n);
    return idx >= 0 && idx < n ? idx : -1;
}

void TableView::layoutCells() {
    if (!source_) return;
    int n = source_->numberOfCellsInTableView(this);
    float h = source_->cellSizeForTable(this).height;
    if (n <= 0 || h <= 0) return;
    // Rows whose extent meets the view, in container space.
    float viewLo = -contentOffset().y, viewHi = viewLo + viewSize().height;
    int first = n, last = -1;
    // In top-down order the upper edge has the lower index, hence min and max. With content 500,
    // rows of 100 and a view from 150 to 350, the edges give rows 3 and 1, so 1 to 3 are shown.
    for (float y : {viewLo, viewHi}) {
        int i = order_ == FillOrder::TopDown ? rowAt((contentSize().height - y) / h, n)
                                             : rowAt(y / h, n);
        first = std::min(first, i);
        last = std::max(last, i);
    }
    // Keeps at least the nearest row when the view lies beyond the content.
    first = std::clamp(first, 0, n - 1);
    last = std::clamp(last, 0, n - 1);
    // Leaving rows are pooled before new ones are requested, so the source can reuse them in this
    // same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeFromParent();
            free_.push_back(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        if (visible_.count(i)) continue;
        TableViewCellPtr cell = source_->tableCellAtIndex(this, i);
        // A row without a cell stays blank and is asked for again at the next layout.
        if (!cell) continue;
        // A data source that did not take the reused cell leaves it in the pool.
        free_.erase(std::remove(free_.begin(), free_.end(), cell), free_.end());
        cell->setIdx(i);
        cell->setAnchorPoint({0, 0});
        cell->setPosition(offsetFromIndex(i));
        container()->addChild(cell);
        visible_[i] = cell;
    }
}

void TableView::didScroll() {
    layoutCells();
    ScrollView::didScroll();
}

TableViewCell* TableView::cellAtPoint(Vec2 world) const {
    Vec2 p = container()->convertToNodeSpace(world);
    // indexFromOffset expects a row's lower edge in top-down order, so the point is moved down one
    // row: y 350 becomes 250, and (500 - 250) / 100 - 1 = 1.5 gives row 1, which spans 300 to 400.
    if (order_ == FillOrder::TopDown)
        p.y -= source_->cellSizeForTable(const_cast<TableView*>(this)).height;
    int idx = indexFromOffset(p);
    return idx >= 0 ? cellAtIndex(idx) : nullptr;
}

void TableView::touchEnded(Touch& t) {
    // A touch that did not scroll selects the row under it.
    bool tap = touchCount() == 1 && !isTouchMoved();
    if (tap && tableDelegate_)
        if (TableViewCell* cell = cellAtPoint(t.location))
            tableDelegate_->tableCellTouched(this, cell);
    // Runs last, so the tap test above still counts the touch that is ending.
    ScrollView::touchEnded(t);
}

}  // namespace platform
