#pragma once

#include <string>
#include <vector>

#include "platform/render.h"

// Records what the node tree asks to draw, one line per call.
class RecordingRenderer : public platform::Renderer {
  public:
    // Fields a call has no use for stay empty or zero.
    struct Call {
        std::string what;  // "image", "fill", "text", "clip", "unclip", ...
        std::string name;  // image path or text
        platform::Rect rect;
        platform::Color4B color;
    };
    std::vector<Call> calls;

    // After a frame the list holds that frame's calls alone. The clear colour is not recorded.
    void beginFrame(platform::Color4B) override { calls.clear(); }
    void endFrame() override {}
    void drawImage(const std::string& path, const platform::PixelRect&, const platform::Rect& dst,
                   platform::Color4B tint) override {
        calls.push_back({"image", path, dst, tint});
    }
    void fillRect(const platform::Rect& dst, platform::Color4B c) override {
        calls.push_back({"fill", "", dst, c});
    }
    void drawText(const platform::TextStyle&, const std::string& text, const platform::Rect& dst,
                  platform::Color4B c) override {
        calls.push_back({"text", text, dst, c});
    }
    void pushClip(const platform::Rect& r) override { calls.push_back({"clip", "", r, {}}); }
    void popClip() override { calls.push_back({"unclip", "", {}, {}}); }
    void beginOffscreen() override { calls.push_back({"offscreen", "", {}, {}}); }
    void endOffscreen() override { calls.push_back({"onscreen", "", {}, {}}); }
    void drawOffscreen(const platform::Rect& r, float alpha) override {
        // Alpha is expected in 0 to 1 and is cut, not rounded: 0.5 gives 127.
        calls.push_back({"tile", "", r, {255, 255, 255, uint8_t(alpha * 255)}});
    }
};

// Fixed metrics: every character is half the font size wide, a line is the size high.
class FixedTextEngine : public platform::TextEngine {
  public:
    // At size 20, "ab\ncde" measures 30 wide and 40 high. Width counts bytes, so a character of
    // three UTF-8 bytes counts three times.
    platform::Size measure(const platform::TextStyle& s, const std::string& text) override {
        float w = 0, line = 0;
        int lines = 1;
        for (char c : text) {
            if (c == '\n') {
                ++lines;
                line = 0;
                continue;
            }
            line += s.size / 2;
            w = std::max(w, line);
        }
        return {s.boxWidth > 0 ? s.boxWidth : w, s.boxHeight > 0 ? s.boxHeight : lines * s.size};
    }
};
