#pragma once

#include <string>

#include "platform/geometry.h"
#include "platform/text.h"

namespace platform {

// Integer pixel rectangle inside an image file, y from the top of the image.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// What the node tree needs to be drawn. The backend turns it into pixels; tests
// draw into a recording renderer. All rectangles are in world points (origin at the
// bottom left of the window, y up); a negative width or height mirrors the image.
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;

    // Part `src` of the image file at `path` (a full path), stretched over `dst`,
    // modulated by `tint` (colour and alpha).
    virtual void drawImage(const std::string& path, const PixelRect& src, const Rect& dst,
                           Color4B tint) = 0;
    virtual void fillRect(const Rect& dst, Color4B color) = 0;
    // Text laid out as TextEngine::measure lays it out, drawn into `dst` (whose size
    // is the measured size times the node's scale).
    virtual void drawText(const TextStyle& style, const std::string& text, const Rect& dst,
                          Color4B color) = 0;

    // Clipping nests; the effective clip is the intersection of all pushed rects.
    virtual void pushClip(const Rect& r) = 0;
    virtual void popClip() = 0;

    // Draws between the two calls go to a window-sized offscreen buffer instead of
    // the frame; drawOffscreen then copies a part of that buffer into the frame at
    // the same place with the given alpha (for tile transitions).
    virtual void beginOffscreen() = 0;
    virtual void endOffscreen() = 0;
    virtual void drawOffscreen(const Rect& r, float alpha) = 0;
};

}  // namespace platform
