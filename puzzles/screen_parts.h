#pragma once

#include <memory>
#include <string>

#include "app/cs_layer.h"
#include "platform/menu.h"
#include "puzzles/puzzle_sets.h"

// What the puzzle screens share: the light background, the top bar and the home button.
namespace puzzle {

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

// Writes the "mate%d" count of every set (not flushed).
void storeSetCounts(std::span<const SetInfo> sets);
// "%d/%d": the set's "mate%ddone" (default 0) and its "mate%d" (default `totalDefault`).
std::string progressText(int set, int totalDefault = 0);

}  // namespace puzzle
