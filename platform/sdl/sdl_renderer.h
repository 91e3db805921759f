#pragma once

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/sdl/sdl_text.h"

namespace platform::sdl {

// The Renderer on SDL2: world points (y up) become pixels (y down) of the target one to
// one. Image textures are cached by path, rendered text by style and text.
class SdlRenderer : public Renderer {
  public:
    // Draws into a window through an SDL_Renderer of its own (SDL picks the driver).
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    // Draws into a memory surface with SDL's software renderer; needs no display and
    // no video subsystem.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setTextEngine(SdlTextEngine* text) { text_ = text; }
    int width() const { return width_; }
    int height() const { return height_; }

    void beginFrame(Color4B clear) override;
    void endFrame() override;
    void drawImage(const std::string& path, const PixelRect& src, const Rect& dst,
                   Color4B tint) override;
    void fillRect(const Rect& dst, Color4B color) override;
    void drawText(const TextStyle& style, const std::string& text, const Rect& dst,
                  Color4B color) override;
    void pushClip(const Rect& r) override;
    void popClip() override;
    void beginOffscreen() override;
    void endOffscreen() override;
    void drawOffscreen(const Rect& r, float alpha) override;

    // Lowers the tallest texture used for text below what the renderer allows (tests
    // use it to see long texts split into bands).
    void limitTextureHeight(int px) {
        maxTextureHeight_ = maxTextureHeight_ > 0 ? std::min(maxTextureHeight_, px) : px;
    }

    // Shows the drawn frame in the window (nothing for the offscreen surface).
    void present();
    // The pixels of the last drawn frame, as ARGB8888; null on failure.
    SurfacePtr readPixels();
    // Writes the last drawn frame to a PNG file, whole or not at all (it is written aside
    // and renamed); false (and a log line) on failure.
    bool savePng(const std::string& path);

  private:
    struct Image {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // A text block in horizontal bands, each within the renderer's texture limit.
    struct TextTexture {
        std::vector<std::pair<SDL_Texture*, int>> bands;  // texture and its height
        int height = 0;
        uint64_t lastFrame = 0;
    };

    SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface, int w, int h);
    const Image& image(const std::string& path);
    SDL_FRect toPixels(const Rect& r, SDL_RendererFlip* flip) const;
    SDL_Rect wholePixels(const Rect& r) const;
    void applyClip();
    void dropStaleText();
    bool makeText(SDL_Surface* block, TextTexture* out);

    SDL_Renderer* renderer_;
    SDL_Window* window_;    // set for the window surface
    SDL_Surface* surface_;  // set for the offscreen surface (owned)
    int width_, height_;
    SdlTextEngine* text_ = nullptr;
    std::map<std::string, Image> images_;
    std::map<std::string, TextTexture> texts_;
    std::vector<SDL_Rect> clips_;  // each entry is the intersection with those below
    SDL_Texture* buffer_ = nullptr;
    bool inOffscreen_ = false;
    uint64_t frame_ = 0;
    int maxTextureHeight_ = 0;  // 0: no limit
};

}  // namespace platform::sdl
