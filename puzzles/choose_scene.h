#pragma once

#include <memory>

#include "app/chess_board.h"
#include "app/cs_layer.h"
#include "platform/table_view.h"
#include "puzzles/screen_parts.h"

class Scoll;

// The puzzle chooser: the puzzles of one set as numbered rows with their done marks and
// a draggable thumb. It remembers per set how far the list was scrolled when a puzzle
// was opened, and opens the tapped puzzle in the game screen. A set whose file is missing
// or shorter than its count shows the rows the file holds, with a log line.
class ChooseScene : public CSLayer,
                    public platform::TableViewDataSource,
                    public platform::TableViewDelegate {
  public:
    static platform::ScenePtr scene(int set);
    static std::shared_ptr<ChooseScene> create(int set);
    bool initWith(int set);
    void addLevel();

    // The record of puzzle `puzzleNo` (line `puzzleNo` of "mate%d.txt") of `puzzleSet` in
    // puzzle mode, its `fen` the line's position and its `solution` the whole line (empty for a
    // line of the older form, the position alone). The
    // file is read anew at every call. A missing or unreadable file, a number outside it,
    // or a line whose checksum, position or moves the rules refuse gives an empty `fen`,
    // with a log line.
    static ChessBoard GetAnswer(int puzzleNo, int puzzleSet);

    platform::Size cellSizeForTable(platform::TableView* table) override;
    platform::TableViewCellPtr tableCellAtIndex(platform::TableView* table, int idx) override;
    int numberOfCellsInTableView(platform::TableView* table) override;
    void tableCellTouched(platform::TableView* table, platform::TableViewCell* cell) override;
    void scrollViewDidScroll(platform::ScrollView* view) override;
    void scrollViewDidZoom(platform::ScrollView* view) override;

    void backCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;

    static constexpr int kTableTag = puzzle::kListTag;
    static constexpr int kRowBackgroundTag = 567;
    static constexpr int kRowTextTag = 123;
    static constexpr int kDoneMarkTag = 100;

    int puzzleSet = 0;
    int puzzleCount = 0;
    Scoll* scrollThumb = nullptr;  // a child of this screen

  private:
    platform::TableViewCellPtr makeCell();
    void restoreOffset(platform::TableView& table);

    platform::TableView* table_ = nullptr;  // a child of this screen
};
