#pragma once

#include <span>

#include "app/cs_layer.h"
#include "platform/table_view.h"
#include "puzzles/puzzle_sets.h"
#include "puzzles/screen_parts.h"

// A category screen that lists sets in a scrolling table, one row a set with its title,
// introduction and progress; a tapped row opens the set's chooser. The mate list and the
// tactics list differ only in what `Look` holds.
class SetList : public CSLayer,
                public platform::TableViewDataSource,
                public platform::TableViewDelegate {
  public:
    bool init() override;
    void addBg();
    void opinionShow();

    platform::Size cellSizeForTable(platform::TableView* table) override;
    platform::TableViewCellPtr tableCellAtIndex(platform::TableView* table, int idx) override;
    int numberOfCellsInTableView(platform::TableView* table) override;
    void tableCellTouched(platform::TableView* table, platform::TableViewCell* cell) override;

    void backCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;

    static constexpr int kTableTag = puzzle::kListTag;
    static constexpr int kTitleTag = 1;
    static constexpr int kIntroTag = 2;
    static constexpr int kProgressTag = 3;
    static constexpr int kRowBackgroundTag = 567;

  protected:
    struct Look {
        const char* titleKey;  // the screen's title
        std::span<const puzzle::SetInfo> sets;
        float width;         // of the table and the row separators, in W
        bool rowBackground;  // "midbg.png" behind every row
        int separatorZ;      // of the row separator in its cell
        bool backClicks;     // the back action plays "button.wav"
    };
    explicit SetList(Look look) : look_(look) {}

  private:
    platform::TableViewCellPtr makeCell();
    void fillCell(platform::TableViewCell& cell, int idx);
    const puzzle::SetInfo& setAt(int idx) const;

    Look look_;
};
