/*
 * Runs a category screen from the Look its subclass passes to the constructor. init stores the
 * counts and builds the top and the table; the table then asks for rows, which makeCell builds
 * once and fillCell fills for an index. A tap turns the row index into a set number through setAt
 * and opens that set's chooser, and the back action returns to the puzzle menu.
 */
#include "puzzles/set_list.h"

#include "platform/director.h"
#include "puzzles/choose_scene.h"
#include "puzzles/quest.h"
#include "puzzles/screen_parts.h"

using namespace platform;

namespace {
constexpr float kRowHeight = 65;      // in s r
constexpr float kRowMiddle = 32.25f;  // half of the row picture's 64.5
constexpr float kTextSize = 37;       // label sizes are this times s and a factor of r
}  // namespace

bool SetList::init() {
    // Has to come before opinionShow, because loading the table already reads the counts for the
    // progress texts.
    puzzle::storeSetCounts(look_.sets);
    if (!CSLayer::init()) return false;
    addBg();
    opinionShow();
    return true;
}

void SetList::addBg() {
    puzzle::addCategoryTop(*this, look_.titleKey, [this](MenuItem* m) { backCallBack(m); });
}

void SetList::opinionShow() { puzzle::addList(*this, *this, *this, look_.width * winSize.width); }

// idx must be below look_.sets.size(), as the span does not check it; the table's rows keep to
// that through numberOfCellsInTableView.
const puzzle::SetInfo& SetList::setAt(int idx) const { return look_.sets[idx]; }

Size SetList::cellSizeForTable(TableView*) {
    return {winSize.width, kRowHeight * imageScale * resScale};
}

int SetList::numberOfCellsInTableView(TableView*) { return static_cast<int>(look_.sets.size()); }

TableViewCellPtr SetList::tableCellAtIndex(TableView* table, int idx) {
    TableViewCellPtr cell = table->dequeueCell();
    if (!cell) cell = makeCell();
    fillCell(*cell, idx);
    return cell;
}

// Holds what does not depend on the row. The three labels start empty, and fillCell finds them by
// tag, so their tags and types must match its casts.
TableViewCellPtr SetList::makeCell() {
    float W = winSize.width, sr = imageScale * resScale, ym = kRowMiddle * sr;
    auto cell = TableViewCell::create();
    if (look_.rowBackground) {
        auto bg = drawImage("midbg.png", {{0, ym}, {W, 64.5f * sr}}, false);
        bg->setAnchorPoint({0, 0.5f});
        cell->addChild(bg, 0, kRowBackgroundTag);
    }
    // Centred at 70 s r and 10 s r high, the line spans 65 to 75 s r, just above this row's own
    // 65.
    auto line = drawImage("cellbg.png", {{0, 70 * sr}, {look_.width * W, 10 * sr}}, false);
    line->setAnchorPoint({0, 0.5f});
    cell->addChild(line, look_.separatorZ);

    // The factors give a size of 16.65 s r for the title and 9.99 s r for the two smaller texts.
    auto title = Label::create("", "Verdana", 0.45f * resScale * imageScale * kTextSize);
    title->setPosition({12 * sr, ym + 2 * sr});
    title->setAnchorPoint({0, 0});
    title->setColor({0, 0, 0});
    cell->addChild(title, 0, kTitleTag);

    // Wrapped 12 s r short of the right edge, as the progress text ends.
    auto intro = Label::create("", "Georgia-BoldItalic", 0.27f * resScale * imageScale * kTextSize,
                               {W - 24 * sr, 0}, TextAlign::Left);
    // Anchored at its top edge, the introduction grows downwards from the middle of the row and
    // has 32.25 s r of room.
    intro->setPosition({12 * sr, ym});
    intro->setAnchorPoint({0, 1});
    intro->setColor({40, 40, 40});
    cell->addChild(intro, 0, kIntroTag);

    auto progress = Label::create("", "Verdana", 0.27f * resScale * imageScale * kTextSize);
    progress->setPosition({W - 12 * sr, ym + 2 * sr});
    progress->setAnchorPoint({1, 0});
    progress->setColor({40, 40, 40});
    cell->addChild(progress, 0, kProgressTag);
    return cell;
}

void SetList::fillCell(TableViewCell& cell, int idx) {
    int set = setAt(idx).set;
    std::string key = puzzle::titleKey(set);
    static_cast<Label*>(cell.getChildByTag(kTitleTag))->setString(text(key));
    auto* intro = static_cast<Label*>(cell.getChildByTag(kIntroTag));
    intro->setString(text(key + "_intro"));
    // A tall introduction is squeezed into the row's lower half; a reused cell's earlier
    // squeeze must not carry over to a shorter text.
    float ym = kRowMiddle * imageScale * resScale, h = intro->contentSize().height;
    // With s r at 1, a text 43 high gets 32.25 / 43 = 0.75.
    intro->setScaleY(h > ym ? ym / h : 1);
    static_cast<Label*>(cell.getChildByTag(kProgressTag))->setString(puzzle::progressText(set));
}

void SetList::tableCellTouched(TableView*, TableViewCell* cell) {
    // Row 2 of the mate list is set 13.
    Director::shared().replaceScene(ChooseScene::scene(setAt(cell->idx()).set));
}

void SetList::backCallBack(MenuItem*) {
    if (look_.backClicks) playEffect("button.wav");
    Director::shared().replaceScene(Quest::scene(0));
}

void SetList::keyBackClicked() { backCallBack(nullptr); }
