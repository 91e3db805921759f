/*
 * Draws the interface symbols and controls in code and hands each finished image to the sprite
 * sheet under its file name. Small builder functions return shapes as signed distance functions in
 * pixel units, negative inside, sized from an edge length or a centre and radius. For most buttons
 * addControls paints a background with badge or tile, then shapeIcon or glyphIcon stamps a symbol
 * with a drop shadow on top. Painting runs from back to front, so the order of the shadow, fill
 * and stroke calls decides what stays visible.
 */
#include "tools/art/icons.h"

#include <cmath>
#include <string>

#include "tools/art/font.h"
#include "tools/art/panels.h"
#include "tools/art/shapes.h"

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;
const Color kInk = rgb(255, 255, 255);

// Rounds to the nearest pixel, halves away from zero: px(25, 1.5) is 37.5 and gives 38. There is
// no lower limit here, so a small enough length and scale give 0.
int px(float base, float k) { return static_cast<int>(std::lround(base * k)); }

// A round badge (main menu rows, information button) with a vertical gradient.
void badge(Image& img, Color top, Color bottom) {
    // Every length derives from the width and one centre value serves both axes, so the image has
    // to be square.
    float s = static_cast<float>(img.width());
    float c = s / 2, r = s * 0.44f;
    // At s = 44 the disc has a radius of 19.36, which leaves 2.64 pixels on each side for the
    // shadow to spread into.
    shadow(img, circle(c, c, r), s * 0.06f, 0, s * 0.03f, Color{0, 0, 0, 0.4f});
    // The darker disc lies under a gradient disc that is 3% of the width smaller in radius, so
    // what remains of it forms the rim.
    fill(img, circle(c, c, r), shade(bottom, 0.7f));
    fill(img, circle(c, c, r - s * 0.03f), linear(0, c - r, top, 0, c + r, bottom));
    // Gloss on the upper half.
    fill(img, intersect(circle(c, c, r - s * 0.06f), circle(c, c - r * 0.9f, r * 1.05f)),
         linear(0, c - r, Color{1, 1, 1, 0.45f}, 0, c, Color{1, 1, 1, 0.05f}));
}

// A rounded tile for the tool buttons of the game and list screens.
void tile(Image& img, Color top, Color bottom) {
    float s = static_cast<float>(img.width());
    float m = s * 0.06f;
    Sdf box = roundRect(m, m, s - m, s - m, s * 0.22f);
    shadow(img, box, s * 0.05f, 0, s * 0.03f, Color{0, 0, 0, 0.35f});
    fill(img, box, linear(0, m, top, 0, s - m, bottom));
    // The path is inset by 2% of the width so that the light line follows the edge from inside the
    // tile.
    stroke(img, offset(box, -s * 0.02f), s * 0.025f, Color{1, 1, 1, 0.3f});
}

// All radii derive from r. The teeth reach r and the gaps between them drop to 0.78 r, but the
// disc of 0.8 r is joined afterwards and covers that depth, so the visible valleys lie at 0.8 r.
// The hole of 0.33 r is cut last, otherwise the disc would fill it again.
Sdf gear(float c, float r) {
    Sdf teeth = [=](float x, float y) {
        float a = std::atan2(y - c, x - c);
        float d = std::hypot(x - c, y - c);
        // The cosine of 8a completes eight periods in one turn, which gives eight teeth. It stays
        // above 0.2 for about 157 of the 360 degrees of a period, so a tooth takes up about 19.6
        // of its 45 degrees. A higher threshold makes the teeth narrower.
        float tooth = std::cos(a * 8) > 0.2f ? r : r * 0.78f;
        return d - tooth;
    };
    Sdf body = intersect(teeth, circle(c, c, r));
    return subtract(unite(body, circle(c, c, r * 0.8f)), circle(c, c, r * 0.33f));
}

// Coordinates are fractions of the edge s, with y growing downwards. Roof and body overlap between
// 0.45 s and 0.5 s, so no seam shows. The door runs to 0.82 s, past the body's end at 0.8 s, which
// puts its rounded lower corners below the wall and leaves a square opening.
Sdf house(float s) {
    Sdf roof = polygon({{0.5f * s, 0.18f * s}, {0.84f * s, 0.5f * s}, {0.16f * s, 0.5f * s}});
    Sdf body = roundRect(0.26f * s, 0.45f * s, 0.74f * s, 0.8f * s, 0.03f * s);
    Sdf door = roundRect(0.43f * s, 0.58f * s, 0.57f * s, 0.82f * s, 0.02f * s);
    return subtract(unite(roof, body), door);
}

// A curved arrow turning to the left (undo); mirrored it becomes redo.
Sdf curvedArrow(float s, bool mirror) {
    // Reflects x about the vertical centre line: 0.18 s becomes 0.82 s when mirrored.
    auto mx = [=](float x) { return mirror ? s - x : x; };
    // Angles cannot go through mx, so the mirrored range is written out. Reflection turns an angle
    // a into pi - a and swaps the ends: 2.3 pi becomes -1.3 pi, the same as 0.7 pi, and 1.42 pi
    // becomes -0.42 pi, the same as 1.58 pi. Change both ranges together.
    Sdf shaft = arc(0.5f * s, 0.58f * s, 0.22f * s, mirror ? 0.7f * kPi : 1.42f * kPi,
                    mirror ? 1.58f * kPi : 2.3f * kPi, 0.055f * s);
    Sdf head = polygon(
        {{mx(0.18f * s), 0.36f * s}, {mx(0.42f * s), 0.2f * s}, {mx(0.42f * s), 0.52f * s}});
    return unite(shaft, head);
}

// Two arcs of 0.7 pi each, one above and one below the centre, leave gaps of 0.3 pi between them
// in which the arrowheads fit.
Sdf flipArrows(float s) {
    float c = 0.5f * s, r = 0.26f * s, w = 0.05f * s;
    Sdf a1 = arc(c, c, r, 1.15f * kPi, 1.85f * kPi, w);
    Sdf a2 = arc(c, c, r, 0.15f * kPi, 0.85f * kPi, w);
    // Builds a head at angle ang of the circle. The tip lies L ahead along the tangent and the two
    // base corners lie W to either side along the radius, so the base straddles the stroke. A dir
    // of 1 points towards growing angles, which is clockwise on screen because y grows downwards.
    auto headAt = [&](float ang, float dir) {
        float x = c + r * std::cos(ang), y = c + r * std::sin(ang);
        float tx = -std::sin(ang) * dir, ty = std::cos(ang) * dir;  // tangent
        float nx = std::cos(ang), ny = std::sin(ang);
        float L = 0.15f * s, W = 0.12f * s;
        return polygon(
            {{x + tx * L, y + ty * L}, {x + nx * W, y + ny * W}, {x - nx * W, y - ny * W}});
    };
    // Each head sits at the end angle of its own arc and both use dir 1, so the arrows follow each
    // other round the circle.
    return unite(unite(a1, headAt(1.85f * kPi, 1)), unite(a2, headAt(0.85f * kPi, 1)));
}

Sdf bulb(float s) {
    Sdf glass = circle(0.5f * s, 0.42f * s, 0.2f * s);
    Sdf neck = polygon({{0.37f * s, 0.52f * s},
                        {0.63f * s, 0.52f * s},
                        {0.58f * s, 0.68f * s},
                        {0.42f * s, 0.68f * s}});
    Sdf base1 = roundRect(0.41f * s, 0.7f * s, 0.59f * s, 0.75f * s, 0.02f * s);
    Sdf base2 = roundRect(0.43f * s, 0.77f * s, 0.57f * s, 0.82f * s, 0.02f * s);
    return unite(unite(glass, neck), unite(base1, base2));
}

Sdf plus(float s) {
    return unite(roundRect(0.44f * s, 0.22f * s, 0.56f * s, 0.78f * s, 0.04f * s),
                 roundRect(0.22f * s, 0.44f * s, 0.78f * s, 0.56f * s, 0.04f * s));
}

Sdf pencil(float s) {
    // A pencil lying from lower left to upper right.
    float ax = 0.24f * s, ay = 0.76f * s, bx = 0.74f * s, by = 0.26f * s;
    // The shaft starts 0.1 s inwards from the point on both axes, leaving the corner free for the
    // tip.
    Sdf body = segment(ax + 0.1f * s, ay - 0.1f * s, bx, by, 0.075f * s);
    // The two rear corners mirror each other across the diagonal. Their midpoint is 0.11 s from
    // the point on both axes, just past the start of the shaft, so the parts overlap.
    Sdf tip =
        polygon({{ax, ay}, {ax + 0.05f * s, ay - 0.17f * s}, {ax + 0.17f * s, ay - 0.05f * s}});
    return unite(body, tip);
}

Sdf target(float s) {
    float c = 0.5f * s;
    Sdf rings =
        unite(subtract(circle(c, c, 0.3f * s), circle(c, c, 0.22f * s)), circle(c, c, 0.1f * s));
    // The ticks end 0.26 s from the border, inside the ring's band from 0.2 s to 0.28 s. They
    // therefore join the ring and stay clear of the central dot, which starts at 0.4 s.
    Sdf cross = unite(segment(c, 0.1f * s, c, 0.26f * s, 0.03f * s),
                      segment(c, 0.74f * s, c, 0.9f * s, 0.03f * s));
    cross = unite(cross, unite(segment(0.1f * s, c, 0.26f * s, c, 0.03f * s),
                               segment(0.74f * s, c, 0.9f * s, c, 0.03f * s)));
    return unite(rings, cross);
}

Image glyphIcon(const Image& base, char32_t ch, const std::string& fontFile, float size, Color c) {
    Image img = base;
    Font font(fontPath(fontFile));
    float s = static_cast<float>(img.width());
    GlyphBox b = font.box(ch);
    // The box is in em units, so this picks the em size at which its longer side measures size * s
    // pixels: 0.52 on a 44 pixel image gives 22.88. The glyph must have a box that is not empty.
    float em = size * s / std::max(b.x1 - b.x0, b.y1 - b.y0);
    // The origin is placed so that the middle of the glyph's box, not its pen position, falls on
    // the image centre.
    Mask m = font.glyph(ch, em, img.width(), img.height(), s / 2 - (b.x0 + b.x1) / 2 * em,
                        s / 2 - (b.y0 + b.y1) / 2 * em);
    // Masks shift by whole pixels only. Rounding up keeps the shadow at least one pixel away: 44 *
    // 0.02 is 0.88 and gives 1.
    paintMask(img, shifted(m, 0, static_cast<int>(std::ceil(s * 0.02f))), 0, 0,
              solid(Color{0, 0, 0, 0.3f}));
    paintMask(img, m, 0, 0, solid(c));
    return img;
}

// Takes the background by value, so the caller's image stays as it was. The shape has to be built
// for this image's size, as it is not scaled here.
Image shapeIcon(Image img, const Sdf& shape) {
    float s = static_cast<float>(img.width());
    fill(img, translate(shape, 0, s * 0.02f), Color{0, 0, 0, 0.3f});
    fill(img, shape, kInk);
    return img;
}

}  // namespace

void addControls(Sheet& sheet, float k, int square, int screenHeight) {
    float sq = static_cast<float>(square);
    // Selection and last-move highlight: a warm glow with a bright rim.
    Image chosen(square, square);
    fill(chosen, roundRect(0, 0, sq, sq, sq * 0.08f), Color{1.0f, 0.85f, 0.2f, 0.38f});
    stroke(chosen, roundRect(sq * 0.04f, sq * 0.04f, sq * 0.96f, sq * 0.96f, sq * 0.08f),
           sq * 0.07f, Color{1.0f, 0.8f, 0.1f, 0.9f});
    sheet.add("choosed.png", chosen);
    // Target marker: a soft dot in the middle of the square.
    Image tip(square, square);
    fill(tip, circle(sq / 2, sq / 2, sq * 0.17f), Color{0.08f, 0.45f, 0.18f, 0.6f});
    stroke(tip, circle(sq / 2, sq / 2, sq * 0.17f), sq * 0.03f, Color{1, 1, 1, 0.5f});
    sheet.add("tips.png", tip);

    sheet.add("tsk.png", panel(px(250, k), px(160, k), k));
    sheet.add("editboard_tsk.png", panel(px(340, k), px(300, k), k));

    Color gold0 = rgb(255, 240, 200), gold1 = rgb(228, 186, 104);
    sheet.add("button2.png", pill(px(84, k), px(32, k), k, gold0, gold1, rgb(150, 104, 40)));
    // The same pill with the gradient turned over and slightly dimmed, so the darker tone is now
    // on top.
    sheet.add("button1.png", pill(px(84, k), px(32, k), k, shade(gold1, 0.92f), shade(gold0, 0.9f),
                                  rgb(120, 80, 26)));
    Color blue0 = rgb(240, 247, 255), blue1 = rgb(164, 196, 232);
    sheet.add("btn_down.png", pill(px(96, k), px(32, k), k, blue0, blue1, rgb(66, 100, 146)));
    sheet.add("btn_up.png", pill(px(96, k), px(32, k), k, shade(blue1, 0.9f), shade(blue0, 0.9f),
                                 rgb(50, 80, 120)));

    // Radio buttons: off is an empty ring, on has a filled dot.
    int rd = px(20, k);
    // Dividing by 2.0f keeps the half pixel of an odd size: 25 gives 12.5, and the ring stays
    // centred.
    float rc = rd / 2.0f;
    Image off(rd, rd);
    fill(off, circle(rc, rc, rc * 0.86f), rgb(96, 96, 100));
    fill(off, circle(rc, rc, rc * 0.7f),
         linear(0, 0, rgb(236, 236, 236), 0, rd, rgb(255, 255, 255)));
    // Copied before the dot is painted, so both states share the same ring and nothing shifts when
    // they are swapped.
    Image on = off;
    fill(on, circle(rc, rc, rc * 0.42f),
         radial(rc * 0.8f, rc * 0.8f, rc * 0.6f, rgb(90, 170, 255), rgb(20, 90, 200)));
    sheet.add("circle1.png", off);
    sheet.add("circle2.png", on);

    int sw = px(50, k), sh = px(26, k);
    sheet.add("switch_on.png", toggleSwitch(sw, sh, true));
    sheet.add("switch_off.png", toggleSwitch(sw, sh, false));

    // Drawn as tall as the window and scaled like the other images across, so it is made
    // wide enough for a 3:4 window.
    sheet.add("main_bg.png", menuBackground(screenHeight * 3 / 4, screenHeight));
    sheet.add("title.png", titleArt(px(270, k), px(84, k)));

    int big = px(44, k);
    Image b1(big, big), b2(big, big), b3(big, big), b4(big, big);
    badge(b1, rgb(120, 210, 120), rgb(30, 130, 60));
    badge(b2, rgb(255, 196, 100), rgb(210, 110, 20));
    badge(b3, rgb(130, 190, 255), rgb(30, 90, 190));
    badge(b4, rgb(200, 200, 210), rgb(100, 104, 120));
    // Code point 0x265E is the solid black chess knight, so painting it in the light ink gives a
    // filled figure, not an outline.
    sheet.add("ng_btn.png", glyphIcon(b1, 0x265E, "DejaVuSans.ttf", 0.52f, kInk));
    sheet.add("tt_btn.png", shapeIcon(b2, target(static_cast<float>(big))));
    sheet.add("eb_btn.png", shapeIcon(b3, pencil(static_cast<float>(big))));
    // Unlike the other builders used here, gear takes a centre and a radius, not the edge length.
    sheet.add("set_btn.png", shapeIcon(b4, gear(big / 2.0f, big * 0.27f)));

    int info = px(30, k);
    Image e(info, info);
    badge(e, rgb(120, 180, 255), rgb(20, 80, 170));
    float fi = static_cast<float>(info);
    sheet.add(
        "e.png",
        shapeIcon(e, unite(circle(fi / 2, fi * 0.3f, fi * 0.07f),
                           roundRect(fi * 0.43f, fi * 0.42f, fi * 0.57f, fi * 0.76f, fi * 0.04f))));

    // Tool buttons: a dark walnut tile with a white symbol.
    Color t0 = rgb(128, 92, 66), t1 = rgb(78, 52, 36);
    // The size must match the one the shape was built with, because shapes hold absolute pixel
    // positions. A shape made with f35 would sit off centre on a t30 tile.
    auto tool = [&](int size, const Sdf& shape, Color top, Color bottom) {
        Image base(size, size);
        tile(base, top, bottom);
        return shapeIcon(base, shape);
    };
    int big35 = px(36, k), t30 = px(30, k);
    float f35 = static_cast<float>(big35), f30 = static_cast<float>(t30);
    sheet.add("ic_home.png", tool(big35, house(f35), t0, t1));
    sheet.add("setting.png", tool(big35, gear(f35 / 2, f35 * 0.3f), t0, t1));
    sheet.add("setting_press.png",
              tool(big35, gear(f35 / 2, f35 * 0.3f), shade(t1, 0.8f), shade(t0, 0.8f)));
    sheet.add("ic_back.png", tool(t30, curvedArrow(f30, false), t0, t1));
    sheet.add("ic_forward.png", tool(t30, curvedArrow(f30, true), t0, t1));
    sheet.add("ic_flip.png", tool(t30, flipArrows(f30), t0, t1));
    sheet.add("ic_hint.png", tool(t30, bulb(f30), rgb(240, 178, 60), rgb(196, 120, 20)));
    sheet.add("new_game.png", tool(t30, plus(f30), rgb(96, 176, 96), rgb(40, 120, 50)));
    // Switch sides: a disc half white, half black, with a swap arrow.
    Image nm(t30, t30);
    tile(nm, t0, t1);
    float c = f30 / 2, r = f30 * 0.26f;
    // This disc is 3% of the edge larger in radius than the dark half painted next, so a light rim
    // remains around the dark side.
    fill(nm, circle(c, c, r + f30 * 0.03f), kInk);
    // The distance x - c is negative to the left of the centre, so the intersection keeps the left
    // half of the disc.
    fill(nm, intersect(circle(c, c, r), [=](float x, float) { return x - c; }), rgb(30, 30, 30));
    sheet.add("ic_nm.png", nm);
}

}  // namespace art
