/*
 * Paints the larger interface pieces. Panels, pills, switches, the menu background and the title
 * are returned as images, while writeImageFiles builds its own set and writes it straight to a
 * directory. Boxes are stacked from shadow, border colour and a slightly smaller gradient face.
 * Text and the king are drawn at four times the size: a font mask becomes a distance field, that
 * gives the outline and shadow, and the layer is shrunk and drawn centred on the target.
 */
#include "tools/art/panels.h"

#include <algorithm>
#include <cmath>

#include "tools/art/font.h"
#include "tools/art/mask.h"
#include "tools/art/noise.h"
#include "tools/art/shapes.h"

namespace art {

namespace {

// Never returns less than 1, so thin lines and small images survive low scales: px(1, 0.4) gives
// 1, not 0.
int px(float base, float k) { return std::max(1, static_cast<int>(std::lround(base * k))); }

const Color kParchment0 = rgb(255, 251, 240), kParchment1 = rgb(238, 226, 200);
const Color kWalnut = rgb(120, 86, 52);

// A line of text with a gradient fill, a dark outline and a soft shadow, drawn at 4x.
void fancyText(Image& img, const std::string& text, const std::string& fontFile, float size,
               float cx, float cy, Color top, Color bottom, Color outline, float outlineW) {
    constexpr int kS = 4;
    Font font(fontPath(fontFile));
    int base = 0;
    Mask m = font.text(text, size * kS, &base);
    // Leaves room for outline and shadow on each side. With size 58 and an outline of 2.2 it is
    // 17.6 + 34.8, cut to 52 pixels of the enlarged layer.
    int pad = static_cast<int>(outlineW * kS * 2 + size * kS * 0.15f);
    Mask big(m.w + 2 * pad, m.h + 2 * pad);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) big.at(x + pad, y + pad) = m.get(x, y);
    // Measured on the padded mask, since the outline grows outwards and would be cut off at the
    // tight text bounds.
    std::vector<float> sd = signedDistance(big);
    Image layer(big.w, big.h);
    Mask halo(big.w, big.h);
    // The halo is full up to the outline width and fades over one pixel. At 2.2 * 4 = 8.8 a
    // distance of 8.3 gives 1, 8.8 gives 0.5 and 9.3 gives 0. The letters have negative distances,
    // so they are covered too, and the fill painted later has the outline colour beneath its soft
    // edges.
    for (size_t i = 0; i < sd.size(); ++i)
        halo.a[i] = std::clamp(outlineW * kS + 0.5f - sd[i], 0.0f, 1.0f);
    paintMask(layer, blur(shifted(halo, 0, static_cast<int>(size * kS * 0.06f)), kS * 2), 0, 0,
              solid(Color{0, 0, 0, 0.45f}));
    paintMask(layer, halo, 0, 0, solid(outline));
    // The gradient runs from three quarters of the font size above the row held in base down to
    // that row, moved by the padding. Its colours thus span the letters and not the whole padded
    // layer.
    float t0 = pad + base - size * kS * 0.75f, t1 = static_cast<float>(pad + base);
    paintMask(layer, big, 0, 0, linear(0, t0, top, 0, t1, bottom));
    // Round the layer to a multiple of the supersampling factor before shrinking.
    Image grown(((layer.width() + kS - 1) / kS) * kS, ((layer.height() + kS - 1) / kS) * kS);
    grown.draw(layer, 0, 0);
    Image small = grown.downsample(kS);
    // The padding is equal on all sides, so centring the layer centres the text. Rounding to whole
    // pixels avoids a second resampling.
    img.draw(small, static_cast<int>(std::lround(cx - small.width() / 2.0f)),
             static_cast<int>(std::lround(cy - small.height() / 2.0f)));
}

// The figure of a chess king in gold, drawn at 4x for the logo.
void kingGlyph(Image& img, float cx, float cy, float height) {
    constexpr int kS = 4;
    Font font(fontPath("FreeSerif.ttf"));
    GlyphBox b = font.box(0x265A);
    // Scales by the glyph's own box, so the figure itself is height pixels tall, whatever space
    // the font leaves around it.
    float em = height * kS / (b.y1 - b.y0);
    // The factor 1.2 leaves a tenth of the height above and below the figure for its halo and
    // shadow.
    int w = static_cast<int>(height * kS * 1.2f), h = static_cast<int>(height * kS * 1.2f);
    // Trimmed to a multiple of kS so that downsample has no leftover pixels: a height of 128 gives
    // 614, cut to 612 and then shrunk to 153.
    w -= w % kS;
    h -= h % kS;
    Mask m = font.glyph(0x265A, em, w, h, w / 2.0f - (b.x0 + b.x1) / 2 * em,
                        h / 2.0f - (b.y0 + b.y1) / 2 * em);
    std::vector<float> sd = signedDistance(m);
    Image layer(w, h);
    Mask halo(w, h);
    // The outline is 3 pixels wide in the final image at every height, as it depends on kS only.
    for (size_t i = 0; i < sd.size(); ++i)
        halo.a[i] = std::clamp(3.0f * kS + 0.5f - sd[i], 0.0f, 1.0f);
    paintMask(layer, blur(shifted(halo, 0, kS * 3), kS * 3), 0, 0, solid(Color{0, 0, 0, 0.5f}));
    paintMask(layer, halo, 0, 0, solid(rgb(70, 40, 10)));
    paintMask(layer, m, 0, 0,
              linear(0, h * 0.1f, rgb(255, 240, 170), 0, h * 0.9f, rgb(196, 130, 30)));
    Image small = layer.downsample(kS);
    img.draw(small, static_cast<int>(cx - small.width() / 2.0f),
             static_cast<int>(cy - small.height() / 2.0f));
}

// Faint checkerboard pattern used behind menus and the splash screen; its columns start
// at `left` (which may lie outside the image).
void checkerWash(Image& img, float cell, float opacity, float left) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Columns left of the start have negative positions. floor keeps them numbered -1, -2
            // and so on, whereas a plain cast would make both neighbours of the start column 0 and
            // merge them into one wide stripe.
            int cx = static_cast<int>(std::floor((x - left) / cell)),
                cy = static_cast<int>(std::floor(y / cell));
            if (((cx + cy) & 1) == 0) img.blend(x, y, Color{1, 1, 1, 1}, opacity);
        }
}

void verticalGradient(Image& img, Color top, Color bottom) {
    // A constant distance of -1 counts as inside everywhere, so the gradient covers every pixel.
    fill(
        img, [](float, float) { return -1.0f; }, linear(0, 0, top, 0, img.height(), bottom));
}

void vignette(Image& img, float strength) {
    float cx = img.width() / 2.0f, cy = img.height() / 2.0f;
    // Half the diagonal, so the distance below comes close to 1 in the corners. It is squared to
    // keep the middle clear: halfway out, a strength of 0.45 darkens by only 0.11.
    float r = std::hypot(cx, cy);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            img.blend(x, y, Color{0, 0, 0, 1}, strength * d * d);
        }
}

void grain(Image& img, float amount, uint32_t seed) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Centred on zero, so the sign chooses between lightening and darkening and the
            // average tone hardly moves. The opacity stays within half of amount. The factor 0.02
            // makes the coarsest patches about 50 pixels wide at every scale.
            float n = fractalNoise(x * 0.02f, y * 0.02f, seed, 4) - 0.5f;
            img.blend(x, y, n > 0 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1}, std::abs(n) * amount);
        }
}

Image bar(int w, int h, Color top, Color bottom, float k) {
    Image img(w, h);
    verticalGradient(img, top, bottom);
    // The strips extend past the left and right edges so that their softened ends fall outside the
    // image and the bar can be continued sideways without a visible end.
    fill(img, roundRect(-1, 0, w + 1, px(1, k), 0), Color{1, 1, 1, 0.6f});
    fill(img, roundRect(-1, h - px(2, k), w + 1, h + 1, 0), Color{0.35f, 0.24f, 0.14f, 0.7f});
    return img;
}

}  // namespace

Image panel(int w, int h, float k) {
    Image img(w, h);
    // The margin of 6 * k keeps space inside the image for the shadow, so the visible box is
    // smaller than w by h.
    float m = 6 * k, r = 14 * k;
    Sdf box = roundRect(m, m, w - m, h - m, r);
    shadow(img, box, 5 * k, 0, 2 * k, Color{0, 0, 0, 0.45f});
    fill(img, box, kWalnut);
    // Shrinking the box by 2.5 * k leaves a walnut frame of that width around the parchment.
    Sdf inner = offset(box, -2.5f * k);
    fill(img, inner, linear(0, m, kParchment0, 0, h - m, kParchment1));
    stroke(img, offset(box, -5.5f * k), 1.0f * k, Color{0.6f, 0.45f, 0.25f, 0.5f});
    return img;
}

Image pill(int w, int h, float k, Color top, Color bottom, Color border) {
    Image img(w, h);
    float m = 2 * k;
    // The lower edge sits k higher than a symmetric box would, which gives the shadow below more
    // room.
    Sdf box = roundRect(m, m, w - m, h - m - k, (h - 2 * m) / 2.0f);
    shadow(img, box, 2 * k, 0, 1.2f * k, Color{0, 0, 0, 0.35f});
    fill(img, box, border);
    Sdf inner = offset(box, -1.5f * k);
    fill(img, inner, linear(0, m, top, 0, h - m, bottom));
    // The expression is negative above 45% of the height, so the light sheen covers only the upper
    // part of the face.
    fill(img, intersect(inner, [=](float, float y) { return y - h * 0.45f; }),
         Color{1, 1, 1, 0.28f});
    return img;
}

Image toggleSwitch(int w, int h, bool on) {
    Image img(w, h);
    float m = h * 0.08f, r = (h - 2 * m) / 2;
    Sdf track = roundRect(m, m, w - m, h - m, r);
    Color t0 = on ? rgb(90, 200, 110) : rgb(200, 200, 204);
    Color t1 = on ? rgb(40, 150, 70) : rgb(164, 164, 170);
    fill(img, track, shade(t1, 0.8f));
    // The darker tone is on top here, the reverse of the knob's gradient, so the track looks sunk
    // and the knob raised.
    fill(img, offset(track, -h * 0.05f), linear(0, m, t1, 0, h - m, t0));
    // The knob's centre lies one track radius from the end, which makes it concentric with the
    // round cap. For 50 x 26, m is 2.08 and r is 10.92, so the knob sits at 13 when off and at 37
    // when on.
    float kx = on ? w - m - r : m + r, ky = h / 2.0f, kr = r * 0.86f;
    shadow(img, circle(kx, ky, kr), h * 0.1f, 0, h * 0.05f, Color{0, 0, 0, 0.4f});
    fill(img, circle(kx, ky, kr),
         linear(0, ky - kr, rgb(255, 255, 255), 0, ky + kr, rgb(226, 226, 230)));
    return img;
}

Image menuBackground(int w, int h) {
    Image img(w, h);
    verticalGradient(img, rgb(94, 66, 46), rgb(40, 26, 18));
    // Eight columns across the 2:3 middle, with a column edge on the centre line, so the
    // part a 2:3 window shows looks the same however wide the image is.
    float cell = h / 12.0f;
    // At a height of 480 a cell is 40 and eight of them span 320. In a 360 wide image they start
    // at 180 - 160 = 20, and the strips on both sides continue the pattern.
    checkerWash(img, cell, 0.035f, w / 2.0f - 4 * cell);
    grain(img, 0.06f, 5u);
    // Applied last so that it darkens the pattern and the grain along with the gradient.
    vignette(img, 0.45f);
    return img;
}

Image titleArt(int w, int h) {
    Image img(w, h);
    // Recovers the scale from the height, taking 84 as the unscaled height. The width only affects
    // the centring.
    float k = h / 84.0f;
    fancyText(img, "Chess", "FreeSerifBoldItalic.ttf", 58 * k, w / 2.0f, h / 2.0f,
              rgb(255, 244, 196), rgb(224, 160, 50), rgb(60, 34, 10), 2.2f * k);
    return img;
}

// Returns false if any file could not be written. The directory must already exist, since opening
// a file does not create it.
bool writeImageFiles(const std::string& dir, float k) {
    // Results are gathered with &=, which does not short-circuit, so one failed file does not stop
    // the later ones.
    bool ok = true;
    int W = px(320, k), H = px(480, k);
    // Splash: the menu background with the board wash larger and a spotlight.
    Image splash(W, H);
    verticalGradient(splash, rgb(70, 48, 32), rgb(24, 16, 10));
    checkerWash(splash, W / 5.0f, 0.04f, 0);
    // Both ends of the spotlight have the same colour and only the alpha drops to 0, so it fades
    // out without a change of hue.
    fill(
        splash, [](float, float) { return -1.0f; },
        radial(W / 2.0f, H * 0.45f, H * 0.5f, Color{1.0f, 0.85f, 0.55f, 0.25f},
               Color{1.0f, 0.85f, 0.55f, 0.0f}));
    grain(splash, 0.05f, 9u);
    vignette(splash, 0.5f);
    ok &= writeJpeg(splash, dir + "/background.jpeg", 88);

    // Logo: the king and the name; transparent margins because it is shown 1.3 times as
    // wide as the window.
    int lw = px(416, k), lh = px(300, k);
    Image logo(lw, lh);
    // The king spans 17% to 59% of the height, which leaves the lower part to the name centred at
    // 76%.
    kingGlyph(logo, lw / 2.0f, lh * 0.38f, lh * 0.42f);
    fancyText(logo, "Chess", "FreeSerifBoldItalic.ttf", 64 * k, lw / 2.0f, lh * 0.76f,
              rgb(255, 244, 196), rgb(224, 160, 50), rgb(60, 34, 10), 2.5f * k);
    ok &= writePng(logo, dir + "/Mainlogo.png");

    ok &=
        writePng(bar(W, px(60, k), rgb(250, 242, 224), rgb(222, 204, 168), k), dir + "/topbar.png");
    ok &= writePng(bar(W, px(35, k), rgb(238, 228, 208), rgb(206, 188, 152), k),
                   dir + "/bkgrnd1.png");

    // Row box of the lists and the settings; its width is the same in every class because
    // the settings screen scales it by the resource scale itself.
    Image row(530, px(62, k));
    float rm = 3 * k;
    Sdf box = roundRect(rm, rm, row.width() - rm, row.height() - rm, 10 * k);
    shadow(row, box, 3 * k, 0, 1.5f * k, Color{0, 0, 0, 0.3f});
    fill(row, box, rgb(196, 176, 146));
    // The face is inset by 1.2 * k, leaving the darker fill below it visible as a thin border.
    fill(row, offset(box, -1.2f * k),
         linear(0, rm, rgb(255, 253, 248), 0, row.height() - rm, rgb(240, 232, 218)));
    ok &= writePng(row, dir + "/midbg.png");

    // Large translucent panel behind the lists.
    Image up(px(352, k), px(432, k));
    Sdf ub = roundRect(4 * k, 4 * k, up.width() - 4 * k, up.height() - 4 * k, 18 * k);
    fill(up, ub,
         linear(0, 0, Color{1, 0.98f, 0.94f, 0.75f}, 0, up.height(),
                Color{0.96f, 0.92f, 0.86f, 0.75f}));
    stroke(up, offset(ub, -1 * k), 1.5f * k, Color{0.55f, 0.42f, 0.3f, 0.5f});
    ok &= writePng(up, dir + "/midup.png");

    // Cell separator: a fine line with a soft fade above it.
    Image cell(W, px(10, k));
    fill(
        cell, [](float, float) { return -1.0f; },
        linear(0, 0, Color{0.55f, 0.45f, 0.35f, 0.0f}, 0, cell.height(),
               Color{0.55f, 0.45f, 0.35f, 0.18f}));
    // At least one pixel thick even when k is below 1, so the separator does not fade away.
    fill(cell, roundRect(-1, cell.height() - std::max(1.0f, k), W + 1, cell.height() + 1, 0),
         rgb(186, 170, 150));
    ok &= writePng(cell, dir + "/cellbg.png");

    // Scroll thumb and slider: the screens scale these by the resource scale, so their pixel
    // size is the same in every class.
    Image thumb(12, 60);
    fill(thumb, roundRect(1, 1, 11, 59, 5), Color{0.32f, 0.24f, 0.18f, 0.7f});
    ok &= writePng(thumb, dir + "/quest_done.png");

    Image track(230, 14), progress(230, 14), knob(30, 30);
    // Track and progress are painted from this same shape, so the progress image covers the track
    // exactly when laid over it.
    Sdf tb = roundRect(1, 2, 229, 12, 5);
    fill(track, tb, rgb(170, 160, 150));
    fill(track, offset(tb, -1), linear(0, 2, rgb(210, 204, 196), 0, 12, rgb(236, 232, 226)));
    fill(progress, tb, rgb(40, 120, 60));
    fill(progress, offset(tb, -1), linear(0, 2, rgb(120, 210, 130), 0, 12, rgb(50, 160, 80)));
    // A radius of 12 in a 30 pixel image leaves 3 pixels on each side for the shadow.
    shadow(knob, circle(15, 15, 12), 3, 0, 1.5f, Color{0, 0, 0, 0.45f});
    fill(knob, circle(15, 15, 12), rgb(150, 140, 130));
    fill(knob, circle(15, 15, 11), linear(0, 4, rgb(255, 255, 255), 0, 26, rgb(222, 218, 212)));
    ok &= writePng(track, dir + "/sliderTrack.png");
    ok &= writePng(progress, dir + "/sliderProgress.png");
    ok &= writePng(knob, dir + "/sliderThumb.png");
    return ok;
}

}  // namespace art
