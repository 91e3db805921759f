#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/scroll_view.h"

namespace platform {

class TableView;

// A row of a table view; screens put their labels and images into it.
class TableViewCell : public Node {
  public:
    static std::shared_ptr<TableViewCell> create() { return std::make_shared<TableViewCell>(); }
    int idx() const { return idx_; }
    void setIdx(int i) { idx_ = i; }

  private:
    int idx_ = -1;
};
using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;
    virtual Size cellSizeForTable(TableView* table) = 0;
    virtual TableViewCellPtr tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
  public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
};

enum class FillOrder { TopDown, BottomUp };

// A vertical list of equal rows. Only the rows in view exist as cells; a row that
// scrolls out is kept for reuse (dequeueCell) by the data source.
class TableView : public ScrollView {
  public:
    TableView(TableViewDataSource* source, Size viewSize, NodePtr container = nullptr);
    static std::shared_ptr<TableView> create(TableViewDataSource* source, Size viewSize,
                                             NodePtr container = nullptr);

    // The table's delegate also gets the scroll notifications.
    void setDelegate(TableViewDelegate* d) {
        tableDelegate_ = d;
        ScrollView::setDelegate(d);
    }
    TableViewDelegate* delegate() const { return tableDelegate_; }
    TableViewDataSource* dataSource() const { return source_; }
    // A list filled top-down starts with its first row at the top of the view.
    void setVerticalFillOrder(FillOrder o);
    FillOrder verticalFillOrder() const { return order_; }

    // Rebuilds the content size and the visible cells from the data source.
    void reloadData();
    TableViewCellPtr dequeueCell();
    TableViewCell* cellAtIndex(int idx) const;
    // The row at a container-space offset, -1 outside the rows. Rows are counted
    // from the first (the top one in top-down order). In top-down order a row is
    // addressed by its bottom-left origin, so the row found is the one holding the
    // point one row height above `offset`; indexFromOffset(offsetFromIndex(i)) == i.
    int indexFromOffset(Vec2 offset) const;
    // Container-space bottom-left origin of a row.
    Vec2 offsetFromIndex(int idx) const;

    void touchEnded(Touch& t) override;

  protected:
    // The visible cell under a world point, or null.
    TableViewCell* cellAtPoint(Vec2 world) const;

  private:
    void didScroll() override;
    void layoutCells();

    TableViewDataSource* source_;
    TableViewDelegate* tableDelegate_ = nullptr;
    FillOrder order_ = FillOrder::BottomUp;
    std::map<int, TableViewCellPtr> visible_;
    std::vector<TableViewCellPtr> free_;
};

}  // namespace platform
