// Anti-aliased vector drawing through signed distance functions (negative inside, in pixels).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "tools/art/image.h"

namespace art {

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Color(float x, float y)>;

Sdf circle(float cx, float cy, float r);
Sdf roundRect(float x0, float y0, float x1, float y1, float radius);
Sdf segment(float ax, float ay, float bx, float by, float halfWidth);
Sdf polygon(std::vector<std::pair<float, float>> points);
// Arc of a circle (centre, radius) from angle a0 to a1 (radians, counter-clockwise on screen
// with y down meaning clockwise visually), drawn with the given half width.
Sdf arc(float cx, float cy, float r, float a0, float a1, float halfWidth);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf offset(Sdf a, float by);  // grows the shape by `by` pixels
Sdf translate(Sdf a, float dx, float dy);

Paint solid(Color c);
Paint linear(float x0, float y0, Color c0, float x1, float y1, Color c1);
Paint radial(float cx, float cy, float r, Color inner, Color outer);

void fill(Image& img, const Sdf& shape, const Paint& paint);
void fill(Image& img, const Sdf& shape, Color c);
void stroke(Image& img, const Sdf& shape, float width, Color c);
// Soft shadow: coverage falls off over `blur` pixels outside the shape, offset by (dx, dy).
void shadow(Image& img, const Sdf& shape, float blur, float dx, float dy, Color c);

}  // namespace art
