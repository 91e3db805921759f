/*
 * Shows one puzzle set as a scrolling list and turns a tapped row into the record the game screen
 * starts from. initWith settles the row count before addLevel builds the table, because the table
 * asks this screen for its count, row size and cells. Row idx stands for puzzle idx + 1, which is
 * also the line number in the set's file. Scroll notifications move the thumb; a tap stores the
 * offset in the preferences, where restoreOffset finds it when the set is opened again.
 */
#include "puzzles/choose_scene.h"

#include <algorithm>

#include "app/prefs.h"
#include "app/screens.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "puzzles/progress.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_line.h"
#include "puzzles/puzzle_sets.h"
#include "puzzles/quest.h"
#include "puzzles/screen_parts.h"
#include "widgets/my_table_view.h"
#include "widgets/scoll.h"

using namespace platform;

namespace {
// Both the cell size and the content length given to the thumb are computed from this, so the two
// stay in step only while they use the same scaled value.
constexpr float kRowHeight = 40;  // in s r
// The done mark: the blue dot of a clean solve; for a puzzle solved only after a wrong try,
// the empty ring tinted amber, whose white fill takes the amber pure where a tint over the
// blue dot darkens it to olive.
constexpr char kDoneFrame[] = "circle2.png";
constexpr char kRetriedFrame[] = "circle1.png";
constexpr Color3B kRetriedMark{255, 170, 40};
// Set on rows without the wrong-try mark, because a reused cell may still carry the amber of its
// former row.
constexpr Color3B kUntinted{255, 255, 255};
}  // namespace

ScenePtr ChooseScene::scene(int set) { return sceneWith(create(set)); }

std::shared_ptr<ChooseScene> ChooseScene::create(int set) { return createScreen<ChooseScene>(set); }

bool ChooseScene::initWith(int set) {
    puzzleSet = set;
    puzzleCount = prefs::puzzleCount(set);
    if (!CSLayer::init()) return false;
    // Rows past the end of the file would open nothing.
    std::string name = puzzle::fileName(set);
    std::optional<std::string> file = Resources::shared().readFile(name);
    // A missing file counts as 0 lines and leaves the list empty. The count is only ever lowered:
    // 120 expected puzzles with 100 lines in the file give 100 rows, while a file of 130 lines
    // still gives 120.
    int lines = file ? puzzle::lineCount(*file) : 0;
    if (lines < puzzleCount) {
        log("set %d: %s holds %d of its %d puzzles; the list shows %d", set, name.c_str(), lines,
            puzzleCount, lines);
        puzzleCount = lines;
    }
    setTouchEnabled(true);
    addLevel();
    return true;
}

void ChooseScene::addLevel() {
    float W = winSize.width, H = winSize.height, sr = imageScale * resScale;
    puzzle::addBackground(*this);
    addChild(puzzle::makeHomeMenu(
                 *this, [this](MenuItem* m) { backCallBack(m); }, 1),
             2);

    // The table comes before the thumb, which takes it as its layer.
    table_ = &puzzle::addList(*this, *this, *this, W);

    // The content length is the row height times the rows: 50 puzzles give 40 * 50 = 2000, times
    // sr.
    Size range{0, 0.9f * H}, content{0, kRowHeight * sr * puzzleCount};
    auto thumb = Scoll::ScollWithTexture("quest_done.png", range, content, false);
    thumb->setScale(sr * 0.6f);
    thumb->setSize(range, content);
    thumb->setPosition({0.95f * W, 0.5f * H});
    thumb->setLayer(table_);
    thumb->setScollPos(-content.height);
    addChild(thumb, 1);
    // The local shared_ptr ends with this method; the raw pointer stays good because the thumb is
    // by now a child of the screen.
    scrollThumb = thumb.get();

    // This has to follow the assignment of scrollThumb, which restoreOffset uses without a null
    // check.
    restoreOffset(*table_);

    puzzle::addTopBar(*this);
    auto title = Label::create(text(puzzle::titleKey(puzzleSet)), "Verdana", 30);
    title->setPosition({0.5f * W, 0.95f * H});
    title->setColor({0, 0, 0});
    title->setScale(0.5f * resScale);
    addChild(title, 1);
}

void ChooseScene::restoreOffset(TableView& table) {
    // 0 counts as nothing stored: the list starts at its first row.
    float stored = prefs::chooserOffset(puzzleSet);
    if (stored == 0) return;
    // The set may have become shorter since the offset was stored.
    float offset =
        std::max(std::min(stored, table.maxContainerOffset().y), table.minContainerOffset().y);
    // The upper bound is applied first and the lower one last, so if the minimum is ever above the
    // maximum, the minimum wins. With bounds -800 and 0, a stored -1200 becomes -800.
    table.setContentOffset({0, offset}, false);
    scrollThumb->setScollPos(offset);
}

// Being static, it works without a chooser on screen, and its puzzleSet is the parameter, not the
// member. Each failure still returns a record with number, set and mode filled in, so a caller has
// to look at `fen` to learn whether there is a puzzle to play.
ChessBoard ChooseScene::GetAnswer(int puzzleNo, int puzzleSet) {
    ChessBoard record;
    record.puzzleNo = puzzleNo;
    record.puzzleSet = puzzleSet;
    record.mode = 2;
    std::string name = puzzle::fileName(puzzleSet);
    std::optional<std::string> file = Resources::shared().readFile(name);
    if (!file) {
        log("puzzle %d of set %d: %s cannot be read", puzzleNo, puzzleSet, name.c_str());
        return record;
    }
    // Only a line whose position and moves the rules accept is played.
    std::string why;
    if (std::optional<puzzle::Line> line = puzzle::readPuzzle(*file, puzzleNo, &why)) {
        record.fen = line->fen;
        if (!line->steps.empty()) record.solution = puzzle::lineText(*line);
    } else {
        log("puzzle %d of set %d cannot be started: %s", puzzleNo, puzzleSet, why.c_str());
    }
    return record;
}

Size ChooseScene::cellSizeForTable(TableView*) {
    return {winSize.width, kRowHeight * imageScale * resScale};
}

int ChooseScene::numberOfCellsInTableView(TableView*) { return puzzleCount; }

// A dequeued cell still shows its former row, so the number and the mark's visibility, frame and
// tint are all set again on every call. The casts rely on makeCell having put a Label and a Sprite
// under these tags.
TableViewCellPtr ChooseScene::tableCellAtIndex(TableView* table, int idx) {
    TableViewCellPtr cell = table->dequeueCell();
    if (!cell) cell = makeCell();
    int n = idx + 1;
    static_cast<Label*>(cell->getChildByTag(kRowTextTag))->setString("No." + std::to_string(n));
    auto* done = static_cast<Sprite*>(cell->getChildByTag(kDoneMarkTag));
    done->setVisible(puzzle::isDone(n, puzzleSet));
    // This can be true for a puzzle not yet solved, since markMissed records a wrong try at once;
    // the frame and tint then go to a hidden mark.
    const bool retried = puzzle::isRetried(n, puzzleSet);
    done->setFrameName(retried ? kRetriedFrame : kDoneFrame);
    done->setColor(retried ? kRetriedMark : kUntinted);
    return cell;
}

// Builds only what is the same in every row. The text stays empty and the mark plain until
// tableCellAtIndex fills them in.
TableViewCellPtr ChooseScene::makeCell() {
    float W = winSize.width, sr = imageScale * resScale;
    auto cell = TableViewCell::create();
    auto line = drawImage("cellbg.png", {{0, 0}, {W, 10 * sr}}, false);
    line->setAnchorPoint({0, 0});
    cell->addChild(line, 0, kRowBackgroundTag);
    auto label = Label::create("", "Helvetica", 16 * sr);
    label->setPosition({20 * sr, 17.5f * sr});
    label->setAnchorPoint({0, 0.5f});
    label->setColor({0, 0, 0});
    cell->addChild(label, 0, kRowTextTag);
    auto done = drawImage(kDoneFrame, {}, true);
    done->setPosition({W - 60 * sr, 17.5f * sr});
    done->setAnchorPoint({0, 0.5f});
    cell->addChild(done, 0, kDoneMarkTag);
    return cell;
}

// The offset is stored and flushed before the scene is replaced, while the table can still be
// asked for it.
void ChooseScene::tableCellTouched(TableView* table, TableViewCell* cell) {
    prefs::setChooserOffset(puzzleSet, table->contentOffset().y);
    prefs::flush();
    Director::shared().replaceScene(screens::game(GetAnswer(cell->idx() + 1, puzzleSet)));
}

void ChooseScene::scrollViewDidScroll(ScrollView* view) {
    // The table scrolls while it is built, before the thumb exists.
    if (scrollThumb) scrollThumb->setScollPos(view->contentOffset().y);
}

void ChooseScene::scrollViewDidZoom(ScrollView* view) { scrollViewDidScroll(view); }

// The sender is not used, which lets keyBackClicked pass null. Leaving this way does not store the
// scroll offset; only opening a puzzle does.
void ChooseScene::backCallBack(MenuItem*) {
    playEffect("button.wav");
    Director::shared().replaceScene(Quest::scene(puzzle::listOf(puzzleSet)));
}

void ChooseScene::keyBackClicked() { backCallBack(nullptr); }
