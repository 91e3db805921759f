/*
 * Turns glyph outlines from font files into coverage masks and measures text, using one FreeType
 * library shared by the Font objects. Each Font owns one face, and the const methods still change
 * that face's size and loaded glyph, so calls on one Font must not overlap between threads. text()
 * measures the line first, then renders each code point at the pen and steps on by its unhinted
 * advance.
 */
#include "tools/art/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

struct Font::Library {
    FT_Library lib = nullptr;
    Library() { FT_Init_FreeType(&lib); }
    ~Library() { FT_Done_FreeType(lib); }
};

namespace {
std::shared_ptr<Font::Library> sharedLibrary() {
    // Each Font also holds a reference, so the library outlives every open face even when the
    // static is destroyed first.
    static std::shared_ptr<Font::Library> lib = std::make_shared<Font::Library>();
    return lib;
}

FT_Face asFace(void* f) { return static_cast<FT_Face>(f); }

// Renders the glyph outline with a 26.6 pen offset into the mask (added coverage, clamped).
void renderInto(FT_Face face, FT_UInt index, float size, Mask& m, float penX, float penY) {
    // At 72 dpi a point equals a pixel, so size is pixels per em; the factor 64 converts to 26.6
    // fixed point.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_Outline* outline = &face->glyph->outline;
    // penY counts down from the top while FreeType counts up from the bottom: in a mask 20 high,
    // penY 15 puts the baseline 5 above the bottom.
    FT_Outline_Translate(outline, static_cast<FT_Pos>(std::lround(penX * 64)),
                         static_cast<FT_Pos>(std::lround((m.h - penY) * 64)));
    std::vector<unsigned char> buf(static_cast<size_t>(m.w) * m.h, 0);
    FT_Bitmap bmp{};
    bmp.rows = m.h;
    bmp.width = m.w;
    bmp.pitch = -m.w;  // FreeType's y axis points up; a negative pitch flips the rows
    bmp.buffer = buf.data();
    bmp.num_grays = 256;
    bmp.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Get_Bitmap(face->glyph->library, outline, &bmp);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // Row 0 of the buffer is the bottom one, so mask row 0 reads the last buffer row.
            float v = buf[static_cast<size_t>(m.h - 1 - y) * m.w + x] / 255.0f;
            m.at(x, y) = std::min(1.0f, m.at(x, y) + v);
        }
}
}  // namespace

// A failed open is reported and leaves face_ null; callers can test that with ok().
Font::Font(const std::string& path) : lib_(sharedLibrary()) {
    FT_Face face = nullptr;
    if (FT_New_Face(lib_->lib, path.c_str(), 0, &face) == 0) {
        face_ = face;
    } else {
        std::fprintf(stderr, "cannot open font %s\n", path.c_str());
    }
}

Font::~Font() {
    // The face goes first; lib_ is released only after this body has run.
    if (face_) FT_Done_Face(asFace(face_));
}

// Index 0 is FreeType's answer for a character the font lacks.
bool Font::has(char32_t ch) const { return face_ && FT_Get_Char_Index(asFace(face_), ch) != 0; }

// Needs an open face. It loads the glyph at 1000 pixels per em, where 26.6 units make 64000 per
// em, so the division gives fractions of an em. Negating y swaps the bounds: yMax becomes the top.
// This is the control box, which can be larger than the ink on curves.
GlyphBox Font::box(char32_t ch) const {
    FT_Face face = asFace(face_);
    FT_Set_Char_Size(face, 0, 1000 * 64, 72, 72);
    FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    FT_BBox b;
    FT_Outline_Get_CBox(&face->glyph->outline, &b);
    return {b.xMin / 64000.0f, -b.yMax / 64000.0f, b.xMax / 64000.0f, -b.yMin / 64000.0f};
}

Mask Font::glyph(char32_t ch, float size, int w, int h, float penX, float penY) const {
    Mask m(w, h);
    if (!face_) return m;
    renderInto(asFace(face_), FT_Get_Char_Index(asFace(face_), ch), size, m, penX, penY);
    return m;
}

float Font::advance(const std::string& utf8, float size) const {
    if (!face_) return 0;
    FT_Face face = asFace(face_);
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72);
    float pen = 0;
    for (char32_t ch : decodeUtf8(utf8)) {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, ch), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        // The linear advance is 16.16 fixed point and keeps fractions of a pixel; no kerning is
        // added.
        pen += face->glyph->linearHoriAdvance / 65536.0f;
    }
    return pen;
}

Mask Font::text(const std::string& utf8, float size, int* baseline) const {
    if (!face_) return Mask(1, 1);
    FT_Face face = asFace(face_);
    float asc = face->ascender * size / face->units_per_EM;
    // The descender is normally negative, so the sign is turned to get a depth below the baseline.
    float desc = -face->descender * size / face->units_per_EM;
    // Spare room for ink that reaches outside the advance or line height: 4 pixels per side at
    // size 24.
    int pad = static_cast<int>(std::ceil(size * 0.1f)) + 1;
    int w = static_cast<int>(std::ceil(advance(utf8, size))) + 2 * pad;
    int h = static_cast<int>(std::ceil(asc + desc)) + 2 * pad;
    Mask m(w, h);
    float pen = static_cast<float>(pad), base = pad + asc;
    for (char32_t ch : decodeUtf8(utf8)) {
        FT_UInt index = FT_Get_Char_Index(face, ch);
        renderInto(face, index, size, m, pen, base);
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        pen += face->glyph->linearHoriAdvance / 65536.0f;
    }
    if (baseline) *baseline = static_cast<int>(std::lround(base));
    return m;
}

namespace {
std::vector<std::string>& fontDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}
}  // namespace

void setFontDirs(std::vector<std::string> dirs) { fontDirs() = std::move(dirs); }

std::string fontPath(const std::string& file) {
    // The first folder where the file opens wins; otherwise the bare name is returned, relative to
    // the working directory.
    for (const std::string& d : fontDirs()) {
        std::string p = d + "/" + file;
        if (FILE* f = std::fopen(p.c_str(), "rb")) {
            std::fclose(f);
            return p;
        }
    }
    return file;
}

// Expects valid UTF-8. The lead byte sets how many bytes follow: C3 A9 gives n = 1, 3 from the
// lead byte and then (3 << 6) | 0x29 = 0xE9. A sequence cut off by the end of the string yields
// the bits read so far.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

}  // namespace art
