// FreeType glyph and text rasterisation into coverage masks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/art/mask.h"

namespace art {

struct GlyphBox {
    float x0, y0, x1, y1;  // ink bounds in pixels relative to the pen, y down, at size 1 px/em
};

class Font {
  public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const { return face_ != nullptr; }
    bool has(char32_t ch) const;
    // Ink bounds of a glyph for a 1-pixel em (scale linearly for other sizes).
    GlyphBox box(char32_t ch) const;
    // Renders one glyph into a w x h mask with the pen at (penX, penY), em size `size` px.
    Mask glyph(char32_t ch, float size, int w, int h, float penX, float penY) const;
    // Renders a UTF-8 line tightly: returns the mask and the baseline's y inside it.
    Mask text(const std::string& utf8, float size, int* baseline = nullptr) const;
    float advance(const std::string& utf8, float size) const;

  public:
    struct Library;

  private:
    std::shared_ptr<Library> lib_;
    void* face_ = nullptr;
};

std::u32string decodeUtf8(const std::string& s);

// Font files are looked up by file name in these folders, in order.
void setFontDirs(std::vector<std::string> dirs);
std::string fontPath(const std::string& file);

}  // namespace art
