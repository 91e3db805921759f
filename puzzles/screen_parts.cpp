/*
 * Supplies the pieces the puzzle screens are assembled from and hands each one to the screen
 * passed in. Positions are shares of the window, so the bar and the list meet at 0.9 H without
 * knowing of each other. Set counts travel through prefs: storeSetCounts() writes them and
 * progressText() reads them back, so a screen stores before it shows progress.
 */
#include "puzzles/screen_parts.h"

#include "app/prefs.h"
#include "platform/scene.h"
#include "puzzles/progress.h"
#include "widgets/my_table_view.h"

using namespace platform;

namespace puzzle {

void addBackground(CSLayer& screen) {
    screen.addChild(LayerColor::create({236, 232, 232, 255}), 0);
}

void addTopBar(CSLayer& screen) {
    float W = screen.winSize.width, H = screen.winSize.height;
    screen.addChild(screen.drawImage("topbar.png", {{0.5f * W, 0.95f * H}, {W, H / 10}}, false), 1);
}

std::shared_ptr<Menu> makeHomeMenu(CSLayer& screen, MenuCallback back, int itemZ) {
    float W = screen.winSize.width, H = screen.winSize.height;
    float side = 35 * screen.imageScale * screen.resScale;
    auto menu = Menu::create();
    // With the menu at the origin, its items can be placed in the screen's own coordinates.
    menu->setPosition({0, 0});
    menu->addChild(screen.drawMenuItemSprite("ic_home.png", "ic_home.png", std::move(back),
                                             {{0.15f * W, 0.95f * H}, {side, side}}, true),
                   itemZ);
    return menu;
}

std::shared_ptr<Menu> addCategoryTop(CSLayer& screen, const std::string& titleKey,
                                     MenuCallback back) {
    float W = screen.winSize.width, H = screen.winSize.height;
    addBackground(screen);
    addTopBar(screen);
    auto title = screen.drawLabels(screen.text(titleKey), "Verdana", {0.5f * W, 0.95f * H},
                                   0.5f * screen.resScale);
    title->setColor({0, 0, 0});
    screen.addChild(title, 1);
    auto menu = makeHomeMenu(screen, std::move(back));
    screen.addChild(menu, 1);
    return menu;
}

// The returned reference is good only while the screen keeps the table as its child. The source
// and delegate are passed on by address, so they must outlive the table's use of them.
MyTableView& addList(CSLayer& screen, TableViewDataSource& source, TableViewDelegate& delegate,
                     float width) {
    auto table = MyTableView::create(&source, {width, 0.9f * screen.winSize.height});
    table->setDirection(ScrollDirection::Vertical);
    table->setPosition({0, 0});
    table->setVerticalFillOrder(FillOrder::TopDown);
    table->setDelegate(&delegate);
    table->setTouchEnabled(true);
    screen.addChild(table, 1, kListTag);
    // Loading comes last, once the direction, fill order and delegate are set.
    table->reloadData();
    return *table;
}

void storeSetCounts(std::span<const SetInfo> sets) {
    for (const SetInfo& s : sets) prefs::setPuzzleCount(s.set, s.count);
}

std::string progressText(int set, int totalDefault) {
    return std::to_string(doneCount(set)) + "/" +
           std::to_string(prefs::puzzleCount(set, totalDefault));
}

}  // namespace puzzle
