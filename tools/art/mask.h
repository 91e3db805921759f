// Single-channel coverage masks: glyph rasters and the morphology the piece art needs.
#pragma once

#include <vector>

#include "tools/art/image.h"
#include "tools/art/shapes.h"

namespace art {

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;  // coverage 0..1, row-major
    Mask() = default;
    Mask(int w_, int h_) : w(w_), h(h_), a(static_cast<size_t>(w_) * h_, 0.0f) {}
    float get(int x, int y) const {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : a[static_cast<size_t>(y) * w + x];
    }
    float& at(int x, int y) { return a[static_cast<size_t>(y) * w + x]; }
};

// Everything not reachable from the border through pixels below half coverage: the filled
// silhouette of a line drawing.
Mask enclosed(const Mask& lines);
// Euclidean distance (pixels) from each pixel to the nearest pixel with coverage >= 0.5.
std::vector<float> distanceTo(const Mask& m);
// Signed distance field: negative inside the mask's shape, from two distance transforms.
std::vector<float> signedDistance(const Mask& m);
// Box blur with the given radius, repeated three times (close to a Gaussian).
Mask blur(const Mask& m, int radius);
Mask shifted(const Mask& m, int dx, int dy);

// Paints colour through the mask at offset (dx, dy).
void paintMask(Image& img, const Mask& m, int dx, int dy, const Paint& paint, float opacity = 1);

}  // namespace art
