/*
 * Paints the board themes into a sprite sheet: a light square, a dark square and a small 4 x 4
 * preview board for each. All surface colour comes from texel(), which works in square units, so
 * square() and preview() share the same look at different pixel sizes. The seed passed down varies
 * the noise between themes, shades and preview cells.
 */
#include "tools/art/boards.h"

#include <algorithm>
#include <cmath>

#include "tools/art/noise.h"
#include "tools/art/shapes.h"

namespace art {

namespace {

enum class Grain { kPlain, kWood, kStone, kMarble, kLinen };

struct Theme {
    Color light, dark;
    Grain grain;
};

// Set number = index + 1.
const Theme kThemes[] = {
    {rgb(240, 217, 181), rgb(181, 136, 99), Grain::kWood},     // 1 classic brown wood
    {rgb(238, 238, 210), rgb(118, 150, 86), Grain::kPlain},    // 2 tournament green
    {rgb(230, 238, 246), rgb(112, 146, 190), Grain::kLinen},   // 3 sky blue
    {rgb(222, 222, 220), rgb(140, 144, 150), Grain::kStone},   // 4 slate grey
    {rgb(244, 242, 236), rgb(120, 118, 124), Grain::kMarble},  // 5 marble
    {rgb(252, 232, 220), rgb(208, 124, 112), Grain::kPlain},   // 6 coral
    {rgb(238, 230, 246), rgb(146, 118, 184), Grain::kLinen},   // 7 lavender
    {rgb(226, 190, 140), rgb(126, 84, 52), Grain::kWood},      // 8 walnut
};

// Clamps to 0..1 and eases with zero slope at both ends: 0.25 becomes about 0.156, and 0.5 stays
// 0.5.
float smooth01(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v * v * (3 - 2 * v);
}

// Colour of a square's texture at a point given in square units (0..1).
Color texel(const Theme& t, bool light, float u, float v, uint32_t seed) {
    Color c = light ? t.light : t.dark;
    switch (t.grain) {
        case Grain::kPlain:
            return c;
        case Grain::kWood: {
            // Long grain running down the square, gently wavy.
            float n = fractalNoise(u * 1.5f, v * 1.2f, seed, 3);
            // The noise runs twelve times faster across than down, which stretches it into thin
            // vertical streaks. The shifted seed keeps it from repeating the broad pattern.
            float fine = fractalNoise(u * 24.0f, v * 2.0f, seed + 7, 2);
            // Gives about three and a half bands across a square, rescaled from -1..1 to 0..1; n
            // bends them.
            float rings = std::sin(u * 22.0f + n * 7.0f) * 0.5f + 0.5f;
            return shade(c, 0.95f + 0.05f * rings + 0.05f * (fine - 0.5f));
        }
        case Grain::kStone: {
            float n = fractalNoise(u * 6.0f, v * 6.0f, seed, 5);
            return shade(c, 0.95f + 0.1f * n);
        }
        case Grain::kMarble: {
            float turb = fractalNoise(u * 2.0f, v * 2.0f, seed, 5);
            // The sine crosses zero along slanted lines, which turbulence distorts; those
            // crossings become the veins.
            float vein = std::abs(std::sin((u * 0.7f + v) * 4.0f + turb * 7.0f));
            Color veinC = light ? rgb(190, 184, 178) : rgb(80, 78, 86);
            float cloud = fractalNoise(u * 3.0f, v * 3.0f, seed + 3, 3);
            c = shade(c, 0.96f + 0.08f * cloud);
            // At a crossing the vein colour gets its full 0.4 share; at vein 0.15 it gets 0.2, and
            // from 0.3 on nothing.
            return mix(c, veinC, 0.4f * (1.0f - smooth01(vein / 0.3f)));
        }
        case Grain::kLinen: {
            // Truncation gives each cell of a 60 x 60 grid one hash value, so the speckle keeps
            // its scale at any pixel size.
            float n = hash01(static_cast<int>(u * 60), static_cast<int>(v * 60), seed);
            float weave = 0.5f + 0.25f * std::sin(u * 120.0f) + 0.25f * std::sin(v * 120.0f);
            return shade(c, 0.985f + 0.02f * weave + 0.012f * (n - 0.5f));
        }
    }
    return c;
}

Image square(const Theme& t, bool light, int size, uint32_t seed) {
    Image img(size, size);
    // Samples at pixel centres, so u and v stay strictly between 0 and 1.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.blend(x, y, texel(t, light, (x + 0.5f) / size, (y + 0.5f) / size, seed), 1.0f);
    return img;
}

Image preview(const Theme& t, int size) {
    Image img(size, size);
    // Margins scale with size: at 54 pixels m is 3.24, the board starts at 5.4 and each cell is
    // 10.8 wide.
    float m = size * 0.06f, r = size * 0.1f;
    shadow(img, roundRect(m, m, size - m, size - m, r), size * 0.05f, 0, size * 0.02f,
           Color{0, 0, 0, 0.35f});
    Sdf frame = roundRect(m, m, size - m, size - m, r);
    fill(img, frame, shade(t.dark, 0.6f));
    float in = m + size * 0.04f, cell = (size - 2 * in) / 4;
    Sdf board = roundRect(in, in, size - in, size - in, r * 0.5f);
    fill(img, board, [&](float x, float y) {
        // The clamp keeps points on or just past the far edge in the last cell instead of opening
        // a fifth.
        int cx = std::clamp(static_cast<int>((x - in) / cell), 0, 3);
        int cy = std::clamp(static_cast<int>((y - in) / cell), 0, 3);
        float u = (x - in) / cell - cx, v = (y - in) / cell - cy;
        // Even sums are light, so the top left cell is light; the seeds run from 7 to 22, one per
        // cell.
        return texel(t, (cx + cy) % 2 == 0, u, v, 7u + cx * 4 + cy);
    });
    stroke(img, frame, size * 0.02f, Color{1, 1, 1, 0.25f});
    return img;
}

}  // namespace

void addBoards(Sheet& sheet, int squareSize, int previewSize) {
    for (size_t i = 0; i < std::size(kThemes); ++i) {
        std::string d = std::to_string(i + 1);
        // Light and dark seeds start at 100 and 200, so a theme's two squares do not share a
        // pattern.
        sheet.add("boardw_" + d + ".png", square(kThemes[i], true, squareSize, 100u + i));
        sheet.add("boardb_" + d + ".png", square(kThemes[i], false, squareSize, 200u + i));
        sheet.add("board_" + d + ".png", preview(kThemes[i], previewSize));
    }
}

}  // namespace art
