#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/text.h"

namespace platform::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Text through SDL2_ttf. Font names map to files through the font map; a name with no
// mapping uses "default" (logged once per name). A mapped file that is missing or does
// not open as a font gives way to one that does, "default" first (logged once per name).
// Characters the font lacks are taken from the "cjk" font. Points are pixels.
class SdlTextEngine : public TextEngine {
  public:
    explicit SdlTextEngine(std::map<std::string, std::string> fontFiles);
    ~SdlTextEngine() override;
    SdlTextEngine(const SdlTextEngine&) = delete;
    SdlTextEngine& operator=(const SdlTextEngine&) = delete;

    Size measure(const TextStyle& style, const std::string& utf8) override;

    // Whether any font of the map opens: without one no label has a size, so no menu
    // can be read or tapped.
    bool canShowText();

    // The laid-out block, white with alpha coverage, sized as measure() reports
    // (rounded up to whole pixels); null for an empty block or when no font loads.
    SurfacePtr render(const TextStyle& style, const std::string& utf8);

  private:
    struct Run {
        TTF_Font* font;
        std::string text;
        int x;  // from the line's left edge
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int lineHeight = 0;
        int ascent = 0;
        Size size;
    };

    const Layout& layout(const TextStyle& style, const std::string& utf8);
    Layout buildLayout(const TextStyle& style, const std::string& utf8);
    TTF_Font* font(const std::string& name, int size);
    TTF_Font* openFile(const std::string& file, int size);
    std::string fileFor(const std::string& name);
    // Every mapped file, "default" first and "cjk" last, for a font that does not open.
    std::vector<std::string> fallbackFiles() const;

    std::map<std::string, std::string> files_;
    std::set<std::string> warned_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, Layout> layouts_;
    bool ttfReady_ = false;
};

}  // namespace platform::sdl
