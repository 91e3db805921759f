#pragma once

#include <memory>
#include <string>

#include "app/cs_layer.h"
#include "platform/menu.h"
#include "platform/table_view.h"
#include "puzzles/puzzle_sets.h"

class MyTableView;

// What the puzzle screens share: the light background, the top bar, the home button and
// the list below the top bar.
namespace puzzle {

inline constexpr int kListTag = 2;

// The solid background at z 0.
void addBackground(CSLayer& screen);
// "topbar.png" across the top tenth at z 1.
void addTopBar(CSLayer& screen);
// A menu at (0, 0) holding the home button at (0.15 W, 0.95 H); the caller adds it.
std::shared_ptr<platform::Menu> makeHomeMenu(CSLayer& screen, platform::MenuCallback back,
                                             int itemZ = 0);

// The puzzle menu's and the lists' top: background, top bar, the title of `titleKey`,
// and the home menu at z 1, which is returned for more entries.
std::shared_ptr<platform::Menu> addCategoryTop(CSLayer& screen, const std::string& titleKey,
                                               platform::MenuCallback back);

// A list `width` wide filling the window below the top bar, first row at the top, added at
// z 1 with tag kListTag and loaded. The screen that holds it is its data source and
// delegate.
MyTableView& addList(CSLayer& screen, platform::TableViewDataSource& source,
                     platform::TableViewDelegate& delegate, float width);

// Writes the "mate%d" count of every set (not flushed).
void storeSetCounts(std::span<const SetInfo> sets);
// "%d/%d": the set's done count (as doneCount reads it) and its "mate%d" (default
// `totalDefault`).
std::string progressText(int set, int totalDefault = 0);

}  // namespace puzzle
