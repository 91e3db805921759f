#include "tools/art/pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/art/font.h"
#include "tools/art/mask.h"
#include "tools/art/noise.h"

namespace art {

namespace {

constexpr int kSuper = 4;  // supersampling factor for all piece art
constexpr char kLetters[] = "kqrbnp";

enum class Texture { kNone, kWood, kMarble };

struct Side {
    Color fillTop, fillBottom, line, outline;
};

struct Style {
    const char* font;
    Side white, black;
    float outline = 0.03f;  // outline width as a fraction of the frame
    float lineGrow = 0;     // thickening of the drawn lines as a fraction of the frame
    Texture texture = Texture::kNone;
    bool token = false;  // a round token with the glyph engraved on it
    float bevel = 0;     // width of a lit bevel along the edge as a fraction of the frame
    // The glyph's own lines are left out this close to the edge. Its contour is its
    // thickest line; drawn in the line colour (light on the dark side) it would outweigh
    // the fill and make the sides look swapped.
    float rim = 0;
};

// One entry per set; the set number is the index + 1.
const Style kStyles[] = {
    // 1 Classic: ivory and ebony in DejaVu Sans.
    {.font = "DejaVuSans.ttf",
     .white = {rgb(255, 255, 250), rgb(226, 222, 208), rgb(20, 20, 24), rgb(20, 20, 24)},
     .black = {rgb(70, 70, 76), rgb(18, 18, 22), rgb(235, 235, 230), rgb(10, 10, 12)},
     .rim = 0.06f},
    // 2 Staunton wood: maple and walnut in FreeSerif.
    {.font = "FreeSerif.ttf",
     .white = {rgb(254, 240, 212), rgb(228, 194, 142), rgb(74, 40, 16), rgb(56, 28, 10)},
     .black = {rgb(100, 58, 32), rgb(44, 22, 10), rgb(240, 206, 150), rgb(22, 10, 2)},
     .outline = 0.036f,
     .lineGrow = 0.004f,
     .texture = Texture::kWood,
     .rim = 0.07f},
    // 3 Porcelain: white and cobalt in Noto Sans Symbols 2.
    {.font = "NotoSansSymbols2-Regular.ttf",
     .white = {rgb(255, 255, 255), rgb(214, 226, 240), rgb(22, 48, 104), rgb(22, 48, 104)},
     .black = {rgb(44, 82, 172), rgb(12, 28, 84), rgb(200, 222, 255), rgb(8, 18, 52)},
     .outline = 0.036f,
     .lineGrow = 0.006f,
     .rim = 0.07f},
    // 4 Gold and ruby in Symbola, with a polished edge.
    {.font = "Symbola_hint.ttf",
     .white = {rgb(255, 236, 150), rgb(214, 160, 40), rgb(92, 56, 0), rgb(80, 48, 0)},
     .black = {rgb(176, 30, 44), rgb(86, 6, 18), rgb(255, 200, 120), rgb(40, 0, 6)},
     .outline = 0.032f,
     .lineGrow = 0.003f,
     .bevel = 0.045f,
     .rim = 0.05f},
    // 5 Carved marble: white and green stone in DejaVu Sans, bevelled edge, inner lines only.
    {.font = "DejaVuSans.ttf",
     .white = {rgb(252, 252, 250), rgb(224, 226, 228), rgb(52, 58, 64), rgb(40, 44, 48)},
     .black = {rgb(40, 110, 86), rgb(12, 52, 40), rgb(200, 240, 222), rgb(4, 24, 18)},
     .outline = 0.04f,
     .texture = Texture::kMarble,
     .bevel = 0.07f,
     .rim = 0.06f},
    // 6 Tokens: round draughts-like stones with the figure engraved, FreeSerif figures.
    {.font = "FreeSerif.ttf",
     .white = {rgb(255, 252, 240), rgb(222, 210, 182), rgb(110, 80, 40), rgb(96, 70, 40)},
     .black = {rgb(96, 92, 100), rgb(30, 28, 34), rgb(236, 222, 190), rgb(12, 10, 14)},
     .outline = 0.025f,
     .token = true},
};

char32_t glyphOf(char letter, bool whiteOutline) {
    int index = static_cast<int>(std::string_view(kLetters).find(letter));
    return (whiteOutline ? 0x2654 : 0x265A) + index;
}

float smooth(float edge0, float edge1, float v) {
    float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Fill colour at a point, with the set's texture and a soft top-left highlight.
Color fillAt(const Style& st, const Side& side, float x, float y, float top, float bottom,
             float size, bool white) {
    float t = std::clamp((y - top) / std::max(1.0f, bottom - top), 0.0f, 1.0f);
    Color c = mix(side.fillTop, side.fillBottom, t);
    float u = x / size, v = y / size;
    uint32_t seed = white ? 11u : 23u;
    if (st.texture == Texture::kWood) {
        float grain = std::sin((u * 38.0f + fractalNoise(u * 3, v * 12, seed, 3) * 9.0f));
        c = shade(c, 0.93f + 0.07f * grain);
    } else if (st.texture == Texture::kMarble) {
        float turb = fractalNoise(u * 4, v * 4, seed, 4);
        float vein = std::abs(std::sin((u + v) * 9.0f + turb * 11.0f));
        Color veinC = white ? rgb(176, 180, 186) : shade(side.line, 0.9f);
        c = mix(c, veinC, 0.3f * (1.0f - smooth(0.0f, 0.2f, vein)));
    }
    return c;
}

// Lights the rim of the silhouette from the top left, as if its edge were rounded off.
Color bevelLit(Color c, const std::vector<float>& sd, int w, int h, int x, int y, float width) {
    size_t i = static_cast<size_t>(y) * w + x;
    float depth = -sd[i];
    if (depth >= width || x < 1 || y < 1 || x >= w - 1 || y >= h - 1) return c;
    float gx = sd[i + 1] - sd[i - 1], gy = sd[i + w] - sd[i - w];
    float len = std::hypot(gx, gy);
    if (len < 1e-4f) return c;
    // Outward normal against the direction towards the light.
    float lambert = (gx * -0.6f + gy * -0.8f) / len;
    float falloff = 1.0f - std::max(0.0f, depth) / width;
    return shade(c, 1.0f + 0.55f * lambert * falloff * falloff);
}

class PieceArt {
  public:
    PieceArt(const Style& st, const Font& font, int size) : st_(st), font_(font), size_(size) {
        // One scale per set so that relative piece heights stay those of the font.
        float maxH = 0, maxW = 0;
        for (char l : std::string_view(kLetters)) {
            GlyphBox b = font_.box(glyphOf(l, true));
            maxH = std::max(maxH, b.y1 - b.y0);
            maxW = std::max(maxW, b.x1 - b.x0);
        }
        float s4 = static_cast<float>(size_ * kSuper);
        float room = st_.token ? 0.56f : 0.86f;
        em_ = std::min(room * s4 / maxH, (st_.token ? 0.56f : 0.90f) * s4 / maxW);
    }

    Image render(char letter, bool white) const {
        int s4 = size_ * kSuper;
        Image img(s4, s4);
        const Side& side = white ? st_.white : st_.black;
        return st_.token ? token(img, letter, white, side) : figure(img, letter, white, side);
    }

  private:
    Mask glyphMask(char letter, bool outline, float baseline) const {
        float s4 = static_cast<float>(size_ * kSuper);
        GlyphBox b = font_.box(glyphOf(letter, outline));
        float penX = s4 / 2 - (b.x0 + b.x1) / 2 * em_;
        float penY = baseline - b.y1 * em_;
        return font_.glyph(glyphOf(letter, outline), em_, size_ * kSuper, size_ * kSuper, penX,
                           penY);
    }

    Image figure(Image& img, char letter, bool white, const Side& side) const {
        float s4 = static_cast<float>(size_ * kSuper);
        Mask lines = glyphMask(letter, true, 0.93f * s4);
        Mask sil = enclosed(lines);
        std::vector<float> sd = signedDistance(sil);
        float outlineW = st_.outline * s4, grow = st_.lineGrow * s4;
        std::vector<float> lineDist = distanceTo(lines);

        int top = sil.h, bottom = 0;
        for (int y = 0; y < sil.h; ++y)
            for (int x = 0; x < sil.w; ++x)
                if (sil.get(x, y) >= 0.5f) top = std::min(top, y), bottom = std::max(bottom, y);

        // Drop shadow below and to the right.
        Mask halo(sil.w, sil.h);
        for (size_t i = 0; i < sd.size(); ++i) halo.a[i] = sd[i] < outlineW ? 1.0f : 0.0f;
        Mask soft = blur(shifted(halo, static_cast<int>(0.03f * s4), static_cast<int>(0.04f * s4)),
                         static_cast<int>(0.02f * s4) + 1);
        paintMask(img, soft, 0, 0, solid(Color{0, 0, 0, 0.35f}));

        for (int y = 0; y < sil.h; ++y)
            for (int x = 0; x < sil.w; ++x) {
                size_t i = static_cast<size_t>(y) * sil.w + x;
                float ring = std::clamp(outlineW + 0.5f - sd[i], 0.0f, 1.0f);
                if (ring <= 0) continue;
                img.blend(x, y, side.outline, ring);
                float inside = std::clamp(0.5f - sd[i], 0.0f, 1.0f);
                if (inside > 0) {
                    Color fc = fillAt(st_, side, x + 0.5f, y + 0.5f, top, bottom, s4, white);
                    if (st_.bevel > 0) fc = bevelLit(fc, sd, sil.w, sil.h, x, y, st_.bevel * s4);
                    img.blend(x, y, fc, inside);
                }
                float ln = std::max(lines.a[i], std::clamp(grow + 0.5f - lineDist[i], 0.0f, 1.0f));
                if (st_.rim > 0) ln *= std::clamp((-sd[i] - st_.rim * s4) / kSuper, 0.0f, 1.0f);
                if (ln > 0) img.blend(x, y, side.line, ln * inside);
            }
        return img.downsample(kSuper);
    }

    Image token(Image& img, char letter, bool white, const Side& side) const {
        float s4 = static_cast<float>(size_ * kSuper);
        float cx = s4 / 2, cy = s4 / 2, r = 0.45f * s4;
        shadow(img, circle(cx, cy, r), 0.05f * s4, 0.02f * s4, 0.035f * s4, Color{0, 0, 0, 0.4f});
        fill(img, circle(cx, cy, r), side.outline);
        fill(img, circle(cx, cy, r - st_.outline * s4),
             radial(cx - 0.15f * s4, cy - 0.18f * s4, 0.75f * s4, side.fillTop, side.fillBottom));
        // Raised rim: a thin lighter ring inside the edge.
        stroke(img, circle(cx, cy, r - 0.075f * s4), 0.018f * s4,
               shade(side.fillBottom, white ? 0.85f : 1.35f));
        Mask solidFig = glyphMask(letter, false, 0.5f * s4 + 0.28f * s4);
        // Engraving: a light lip below-right, then the figure in the line colour.
        Mask lip = shifted(solidFig, static_cast<int>(0.012f * s4), static_cast<int>(0.016f * s4));
        paintMask(img, lip, 0, 0, solid(shade(side.fillTop, white ? 1.2f : 1.4f)), 0.6f);
        paintMask(img, solidFig, 0, 0, solid(side.line));
        return img.downsample(kSuper);
    }

    const Style& st_;
    const Font& font_;
    int size_;
    float em_ = 0;
};

}  // namespace

bool addPieces(Sheet& sheet, int size) {
    for (size_t set = 0; set < std::size(kStyles); ++set) {
        const Style& st = kStyles[set];
        Font font(fontPath(st.font));
        if (!font.ok()) return false;
        for (char l : std::string_view(kLetters))
            if (!font.has(glyphOf(l, true)) || !font.has(glyphOf(l, false))) {
                std::fprintf(stderr, "%s lacks chess figures\n", st.font);
                return false;
            }
        PieceArt art(st, font, size);
        for (char l : std::string_view(kLetters)) {
            std::string n = std::string(1, l) + "_" + std::to_string(set + 1) + ".png";
            sheet.add(n, art.render(l, false));
            sheet.add("w" + n, art.render(l, true));
        }
    }
    return true;
}

}  // namespace art
