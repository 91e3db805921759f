/*
 * Builds shapes as closures that return a signed distance for a point, and paints as closures that
 * return a colour. Combinators keep copies of their operands and touch no pixels. The work happens
 * in fill and shadow, which visit the whole image, so an extra operand costs another call per
 * pixel however small the shape is.
 */
#include "tools/art/shapes.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;

// The edge is a ramp one pixel wide: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float segDist(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    // A segment of zero length keeps t at 0, so it acts as the point a and nothing divides by
    // zero.
    float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}
}  // namespace

Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf roundRect(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The core shrinks by the radius that is subtracted again at the end: a box 100 wide with
    // radius 10 has hx = 40. The radius must not exceed half the shorter side.
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](float x, float y) {
        float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf segment(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) { return segDist(x, y, ax, ay, bx, by) - halfWidth; };
}

Sdf polygon(std::vector<std::pair<float, float>> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            best = std::min(best, segDist(x, y, xi, yi, xj, yj));
            // Even-odd test: each edge crossed to the right of the point flips the state.
            // Horizontal edges fail the first comparison, so yj - yi is never zero in the
            // division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Sdf arc(float cx, float cy, float r, float a0, float a1, float halfWidth) {
    return [=](float x, float y) {
        float ang = std::atan2(y - cy, x - cx);
        // Wrapped to start at a0, so a1 must not be below a0. With a0 = 3 and a1 = 4, an angle of
        // -2.78 becomes 3.50 and lies on the arc. Points outside the sweep measure to the nearer
        // end, which rounds the caps.
        float t = ang;
        while (t < a0) t += 2 * kPi;
        while (t > a0 + 2 * kPi) t -= 2 * kPi;
        if (t <= a1) return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth;
        float d0 = std::hypot(x - (cx + r * std::cos(a0)), y - (cy + r * std::sin(a0)));
        float d1 = std::hypot(x - (cx + r * std::cos(a1)), y - (cy + r * std::sin(a1)));
        return std::min(d0, d1) - halfWidth;
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Negating b swaps its inside and outside, so only points in a and not in b stay negative.
Sdf subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf offset(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}
Sdf translate(Sdf a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}

Paint solid(Color c) {
    return [=](float, float) { return c; };
}

Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) {
        float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f);
        return mix(c0, c1, t);
    };
}

Paint radial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) {
        return mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / r, 0.0f, 1.0f));
    };
}

void fill(Image& img, const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float c = coverage(shape(fx, fy));
            if (c > 0) img.blend(x, y, paint(fx, fy), c);
        }
}

void fill(Image& img, const Sdf& shape, Color c) { fill(img, shape, solid(c)); }

void stroke(Image& img, const Sdf& shape, float width, Color c) {
    // The line is centred on the edge, half its width on either side.
    fill(
        img, [&](float x, float y) { return std::abs(shape(x, y)) - width / 2; }, c);
}

void shadow(Image& img, const Sdf& shape, float blur, float dx, float dy, Color c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float d = shape(x + 0.5f - dx, y + 0.5f - dy);
            // Full strength inside the shape, half at blur / 2 and nothing from blur outwards;
            // blur must be positive.
            float t = std::clamp(1.0f - d / blur, 0.0f, 1.0f);
            if (t > 0) img.blend(x, y, c, t * t * (3 - 2 * t));
        }
}

}  // namespace art
