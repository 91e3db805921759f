/*
 * Works on coverage masks: fills silhouettes, measures distances, blurs, shifts and finally lays
 * paint through a mask onto an image. Half coverage is the line between inside and outside for the
 * fill and the distances. edt1d does the one-dimensional work for distanceTo, and signedDistance
 * combines two distanceTo results. Source masks are never changed; results come back as new
 * objects, except that paintMask draws into the given image.
 */
#include "tools/art/mask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {

Mask enclosed(const Mask& lines) {
    Mask out(lines.w, lines.h);
    std::vector<char> outside(lines.a.size(), 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= lines.w || y >= lines.h) return;
        size_t i = static_cast<size_t>(y) * lines.w + x;
        if (outside[i] || lines.a[i] >= 0.5f) return;
        // Marking before stacking means a pixel enters the stack at most once.
        outside[i] = 1;
        stack.push_back(static_cast<int>(i));
    };
    for (int x = 0; x < lines.w; ++x) push(x, 0), push(x, lines.h - 1);
    for (int y = 0; y < lines.h; ++y) push(0, y), push(lines.w - 1, y);
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        int x = i % lines.w, y = i / lines.w;
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    // Pixels reached from the border keep their own coverage, which preserves the soft outer edge.
    // Lines and whatever they enclose become 1, so a closed ring turns into a solid disc.
    for (size_t i = 0; i < out.a.size(); ++i) out.a[i] = outside[i] ? lines.a[i] : 1.0f;
    return out;
}

namespace {
// One-dimensional squared distance transform (lower envelope of parabolas).
void edt1d(const std::vector<double>& f, std::vector<double>& d, int n) {
    // Entry v[k] is the position of the k-th parabola on the lower envelope, and it is the lowest
    // one from z[k] to z[k + 1]. The length n must be at least 1.
    std::vector<int> v(n);
    std::vector<double> z(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    // Finds where the parabolas rooted at q and p meet: with f = 0 at 0 and 4 this is 16 / 8 = 2.
    auto cross = [&](int q, int p) {
        return ((f[q] + 1.0 * q * q) - (f[p] + 1.0 * p * p)) / (2.0 * q - 2.0 * p);
    };
    for (int q = 1; q < n; ++q) {
        double s = cross(q, v[k]);
        // Removes parabolas that the new one hides completely. The loop ends at the first one at
        // the latest, since z[0] is minus infinity.
        while (s <= z[k]) {
            --k;
            s = cross(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        double dq = q - v[k];
        d[q] = dq * dq + f[v[k]];
    }
}
}  // namespace

std::vector<float> distanceTo(const Mask& m) {
    // A large finite value, because subtracting two real infinities in edt1d would give NaN. A
    // mask without covered pixels yields 1e6 everywhere.
    const double inf = 1e12;
    int n = std::max(m.w, m.h);
    std::vector<double> grid(m.a.size()), f(n), d(n);
    for (size_t i = 0; i < m.a.size(); ++i) grid[i] = m.a[i] >= 0.5f ? 0.0 : inf;
    // Columns come first and rows then add the horizontal part, all in squares. For a covered
    // pixel 3 across and 4 down, the column pass leaves 16, the row pass makes it 25, and the
    // final root gives 5.
    for (int x = 0; x < m.w; ++x) {
        for (int y = 0; y < m.h; ++y) f[y] = grid[static_cast<size_t>(y) * m.w + x];
        edt1d(f, d, m.h);
        for (int y = 0; y < m.h; ++y) grid[static_cast<size_t>(y) * m.w + x] = d[y];
    }
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) f[x] = grid[static_cast<size_t>(y) * m.w + x];
        edt1d(f, d, m.w);
        for (int x = 0; x < m.w; ++x) grid[static_cast<size_t>(y) * m.w + x] = d[x];
    }
    std::vector<float> out(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) out[i] = static_cast<float>(std::sqrt(grid[i]));
    return out;
}

std::vector<float> signedDistance(const Mask& m) {
    Mask inv(m.w, m.h);
    for (size_t i = 0; i < m.a.size(); ++i) inv.a[i] = 1.0f - m.a[i];
    std::vector<float> out = distanceTo(m), in = distanceTo(inv);
    // The half pixel puts zero on the border between pixels: the first pixel outside gets 1 - 0.5
    // = 0.5 and the first inside 0.5 - 1 = -0.5.
    for (size_t i = 0; i < out.size(); ++i) out[i] = out[i] > 0 ? out[i] - 0.5f : 0.5f - in[i];
    return out;
}

Mask blur(const Mask& m, int r) {
    Mask cur = m;
    if (r <= 0) return cur;
    // Each pass averages rows, then columns, which is cheaper than a full square window. Coverage
    // can spread up to 3 * r pixels, and beyond the border counts as 0, so shapes near an edge
    // fade.
    for (int pass = 0; pass < 3; ++pass) {
        Mask tmp(m.w, m.h), next(m.w, m.h);
        float inv = 1.0f / (2 * r + 1);
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                float s = 0;
                for (int i = -r; i <= r; ++i) s += cur.get(x + i, y);
                tmp.at(x, y) = s * inv;
            }
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                float s = 0;
                for (int i = -r; i <= r; ++i) s += tmp.get(x, y + i);
                next.at(x, y) = s * inv;
            }
        cur = std::move(next);
    }
    return cur;
}

Mask shifted(const Mask& m, int dx, int dy) {
    Mask out(m.w, m.h);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) out.at(x, y) = m.get(x - dx, y - dy);
    return out;
}

void paintMask(Image& img, const Mask& m, int dx, int dy, const Paint& paint, float opacity) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            // The paint is evaluated at pixel centres in image coordinates, so a gradient stays
            // fixed to the image when the mask's offset changes.
            float c = m.a[static_cast<size_t>(y) * m.w + x] * opacity;
            if (c > 0) img.blend(x + dx, y + dy, paint(x + dx + 0.5f, y + dy + 0.5f), c);
        }
}

}  // namespace art
