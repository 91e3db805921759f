#pragma once

#include <memory>
#include <string>

#include "platform/sprite.h"
#include "platform/table_view.h"

// A scroll-bar thumb for one table view: it follows the table's content offset, and
// dragging it within its track scrolls the table. The table is not owned: the screen
// that makes both keeps them as children, so they live and die together.
class Scoll : public platform::Sprite {
  public:
    // The track's screen y range (low, high) and the table's scroll geometry (a base
    // value, the content height) are given as the widths and heights of two sizes.
    static std::shared_ptr<Scoll> ScollWithTexture(const std::string& image, platform::Size range,
                                                   platform::Size content, bool fromSheet);

    void setSize(platform::Size range, platform::Size content);
    void setLayer(platform::TableView* table) { layer = table; }
    // Places the thumb for the table's vertical content offset. With no content (an
    // empty table) the thumb stays at the top of its track.
    void setScollPos(float offsetY);

    // The thumb's hit rectangle around its anchor point, in its own space.
    platform::Rect rect() const;
    bool containsTouchLocation(const platform::Touch& t) const;

    bool touchBegan(platform::Touch& t) override;
    void touchMoved(platform::Touch& t) override;

    struct Range {
        float first = 0, second = 0;
    };
    Range trackRange;    // low, high
    Range contentRange;  // base, content height
    float dragFraction = 0;
    platform::TableView* layer = nullptr;
};
