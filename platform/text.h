#pragma once

#include <string>

#include "platform/geometry.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    std::string font;     // the name the screens use ("Verdana", "Georgia-BoldItalic", ...)
    float size = 12;      // font size in points
    float boxWidth = 0;   // 0: one line per text line; otherwise words wrap at this width
    float boxHeight = 0;  // 0: as high as the text needs
    TextAlign align = TextAlign::Left;
    bool operator==(const TextStyle&) const = default;
};

// Font metrics and layout. The backend implements it with real fonts; layout code of
// the screens depends on the sizes it reports, so tests use the real one too.
class TextEngine {
  public:
    virtual ~TextEngine() = default;
    // Size of the laid-out text block in points: the box width when one is set,
    // otherwise the widest line; the height of all lines (or boxHeight when set).
    virtual Size measure(const TextStyle& style, const std::string& utf8) = 0;
};

}  // namespace platform
