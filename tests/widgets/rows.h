#pragma once

#include <vector>

#include "platform/table_view.h"

// A data source and delegate of `count` rows 40 points high that records what it is asked.
struct Rows : platform::TableViewDataSource, platform::TableViewDelegate {
    int count = 100;
    std::vector<int> touched;
    platform::Size cellSizeForTable(platform::TableView*) override { return {480, 40}; }
    int numberOfCellsInTableView(platform::TableView*) override { return count; }
    platform::TableViewCellPtr tableCellAtIndex(platform::TableView* t, int) override {
        if (auto c = t->dequeueCell()) return c;
        return platform::TableViewCell::create();
    }
    void tableCellTouched(platform::TableView*, platform::TableViewCell* c) override {
        touched.push_back(c->idx());
    }
};
