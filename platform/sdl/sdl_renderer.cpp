/*
 * Draws the scene through an SDL renderer, either on a window or on a surface in memory.
 * Rectangles arrive with y up and are turned into SDL's y-down pixels before each draw. Images and
 * texts become textures on first use and are then found again by path or by style and text;
 * endFrame thins out the texts. The clip stack is shared by the frame and the offscreen buffer, so
 * it is applied again after each switch between them. Showing a finished frame is a separate step,
 * present, which does nothing without a window.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL_image.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/image_info.h"
#include "platform/log.h"
#include "platform/sdl/sdl_file.h"

namespace platform::sdl {

namespace {

// Beyond this many rendered texts, those not drawn in the last frame are dropped.
constexpr size_t kMaxTextTextures = 256;

// The separators stop neighbouring fields from running together: a size of 1 with a width of 23
// must not match 12 with 3. Colour is left out because it is applied when drawing, so one texture
// serves every colour.
std::string textKey(const TextStyle& s, const std::string& text) {
    return s.font + '\x1f' + std::to_string(s.size) + '\x1f' + std::to_string(s.boxWidth) + '\x1f' +
           std::to_string(s.boxHeight) + '\x1f' + std::to_string(static_cast<int>(s.align)) +
           '\x1f' + text;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    // The target-texture flag is asked for because beginOffscreen draws into a texture.
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        log("render: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, window, nullptr, w, h));
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        log("render: cannot create an offscreen surface %dx%d: %s", width, height, SDL_GetError());
        // On failure the surface is still owned here; on success the new object takes it and frees
        // it in its destructor.
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, s, width, height));
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface, int w, int h)
    : renderer_(r), window_(window), surface_(surface), width_(w), height_(h) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) maxTextureHeight_ = info.max_texture_height;
}

SdlRenderer::~SdlRenderer() {
    // The order matters: textures go before the renderer they belong to, and the surface goes last
    // because the software renderer draws into it.
    for (auto& [path, img] : images_) {
        if (img.texture) SDL_DestroyTexture(img.texture);
    }
    for (auto& [key, t] : texts_) {
        for (auto& [band, h] : t.bands) SDL_DestroyTexture(band);
    }
    if (buffer_) SDL_DestroyTexture(buffer_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::beginFrame(Color4B clear) {
    // Counted up before any drawing, so that texts drawn in this frame carry the new number and
    // outlast dropStaleText. Clips or an offscreen pass left open by the last frame are dropped as
    // well.
    ++frame_;
    clips_.clear();
    inOffscreen_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    // Queued draws are carried out before dropStaleText destroys textures.
    SDL_RenderFlush(renderer_);
    dropStaleText();
}

void SdlRenderer::present() {
    if (window_) SDL_RenderPresent(renderer_);
}

SDL_FRect SdlRenderer::toPixels(const Rect& r, SDL_RendererFlip* flip) const {
    float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    int f = SDL_FLIP_NONE;
    // A negative size extends left or down from the origin: x 50 with width -20 becomes x 30 with
    // width 20, plus a flip. For y, a rectangle at 10 with height 20 in a 480-pixel frame gets its
    // top at 480 - 30 = 450.
    if (w < 0) {
        x += w;
        w = -w;
        f |= SDL_FLIP_HORIZONTAL;
    }
    if (h < 0) {
        y += h;
        h = -h;
        f |= SDL_FLIP_VERTICAL;
    }
    if (flip) *flip = static_cast<SDL_RendererFlip>(f);
    return SDL_FRect{x, static_cast<float>(height_) - (y + h), w, h};
}

const SdlRenderer::Image& SdlRenderer::image(const std::string& path) {
    if (auto it = images_.find(path); it != images_.end()) return it->second;
    Image img;
    int w = 0, h = 0;
    // Sized before it is decoded; a refused file is remembered as missing.
    if (!readDrawableImageSize(path, &w, &h)) return images_.emplace(path, img).first->second;
    // The 1 makes the loader close the stream, whether or not the decoding works.
    if (SDL_Surface* s = IMG_Load_RW(openForReading(path), 1)) {
        img.texture = SDL_CreateTextureFromSurface(renderer_, s);
        img.w = s->w;
        img.h = s->h;
        SDL_FreeSurface(s);
    }
    if (img.texture) {
        SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
    } else {
        // Remembered as missing, so the log line comes once, not every frame.
        log("render: cannot load image %s: %s", path.c_str(), IMG_GetError());
    }
    return images_.emplace(path, img).first->second;
}

void SdlRenderer::drawImage(const std::string& path, const PixelRect& src, const Rect& dst,
                            Color4B tint) {
    const Image& img = image(path);
    if (!img.texture || tint.a == 0) return;
    SDL_RendererFlip flip;
    const SDL_FRect to = toPixels(dst, &flip);
    const SDL_Rect from{src.x, src.y, src.w, src.h};
    // SDL keeps these values in the texture, so they are set before each copy; otherwise a tint
    // from an earlier draw would carry over.
    SDL_SetTextureColorMod(img.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(img.texture, tint.a);
    SDL_RenderCopyExF(renderer_, img.texture, &from, &to, 0, nullptr, flip);
}

void SdlRenderer::fillRect(const Rect& dst, Color4B color) {
    if (color.a == 0) return;
    const SDL_FRect to = toPixels(dst, nullptr);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &to);
}

bool SdlRenderer::makeText(SDL_Surface* block, TextTexture* out) {
    // A long text (the info pages) may be taller than one texture can be.
    const int band = maxTextureHeight_ > 0 ? maxTextureHeight_ : block->h;
    out->height = block->h;
    // Without blending the blit copies colour and alpha as they are, instead of mixing them into
    // the empty band.
    SDL_SetSurfaceBlendMode(block, SDL_BLENDMODE_NONE);
    // With a limit of 2048, a block 5000 high gives bands of 2048, 2048 and 904. If one fails,
    // those already made stay in `out`, and the caller must destroy them.
    for (int y = 0; y < block->h; y += band) {
        const int h = std::min(band, block->h - y);
        SurfacePtr part(SDL_CreateRGBSurfaceWithFormat(0, block->w, h, 32, block->format->format));
        if (!part) return false;
        SDL_Rect from{0, y, block->w, h};
        SDL_BlitSurface(block, &from, part.get(), nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, part.get());
        if (!t) {
            log("render: cannot make a text texture: %s", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        out->bands.emplace_back(t, h);
    }
    return true;
}

void SdlRenderer::drawText(const TextStyle& style, const std::string& text, const Rect& dst,
                           Color4B color) {
    if (!text_ || color.a == 0) return;
    const std::string key = textKey(style, text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // Only a complete text enters the map; a failed one is tried again at the next draw.
        SurfacePtr block = text_->render(style, text);
        TextTexture made;
        if (!block || !makeText(block.get(), &made)) {
            for (auto& [band, h] : made.bands) SDL_DestroyTexture(band);
            return;
        }
        it = texts_.emplace(key, std::move(made)).first;
    }
    TextTexture& tt = it->second;
    tt.lastFrame = frame_;
    SDL_RendererFlip flip;
    const SDL_FRect to = toPixels(dst, &flip);
    const float scaleY = to.h / static_cast<float>(tt.height);
    float y = 0;
    for (auto& [band, h] : tt.bands) {
        // Bands keep their order on screen unless the text is mirrored upside down.
        const float top = (flip & SDL_FLIP_VERTICAL) ? tt.height - y - h : y;
        // Upside down, bands of 2048 and 952 in a text 3000 high get tops of 952 and 0, so the
        // first band ends up lowest. Each band is also flipped in itself by the copy below.
        const SDL_FRect part{to.x, to.y + top * scaleY, to.w, h * scaleY};
        SDL_SetTextureColorMod(band, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(band, color.a);
        SDL_RenderCopyExF(renderer_, band, nullptr, &part, 0, nullptr, flip);
        y += h;
    }
}

void SdlRenderer::dropStaleText() {
    // A frame that draws more texts than the limit keeps them all, since only entries with an
    // older frame number go.
    if (texts_.size() <= kMaxTextTextures) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastFrame < frame_) {
            for (auto& [band, h] : it->second.bands) SDL_DestroyTexture(band);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Rect SdlRenderer::wholePixels(const Rect& r) const {
    // Rounded edges rather than rounded sizes, so neighbours of a fractional size meet.
    const SDL_FRect f = toPixels(r, nullptr);
    // Spans 0 to 10.5 and 10.5 to 21 become 0 to 11 and 11 to 21, with no gap or overlap.
    const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
    return SDL_Rect{x0, y0, static_cast<int>(std::lround(f.x + f.w)) - x0,
                    static_cast<int>(std::lround(f.y + f.h)) - y0};
}

void SdlRenderer::pushClip(const Rect& r) {
    SDL_Rect c = wholePixels(r);
    if (!clips_.empty()) {
        const SDL_Rect& o = clips_.back();
        // The far edges are taken before c.x and c.y move. Clips 0 to 100 and 50 to 150 leave x 50
        // and width 50; 0 to 10 and 20 to 30 would leave -10, which is held at 0. The stack stores
        // the intersection, so its top entry alone is the effective clip and a pop restores the
        // one before.
        const int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        c.x = std::max(c.x, o.x);
        c.y = std::max(c.y, o.y);
        c.w = std::max(0, x1 - c.x);
        c.h = std::max(0, y1 - c.y);
    }
    clips_.push_back(c);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect c = clips_.back();
    // SDL treats an empty clip rect as no clip at all; a one-pixel rect off the target
    // clips everything instead.
    if (c.w == 0 || c.h == 0) c = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &c);
}

void SdlRenderer::beginOffscreen() {
    if (!buffer_) {
        buffer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width_, height_);
        if (!buffer_) {
            log("render: no offscreen buffer: %s", SDL_GetError());
            // The flag stays false here, so draws go straight to the frame and endOffscreen does
            // nothing.
            return;
        }
        SDL_SetTextureBlendMode(buffer_, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(renderer_, buffer_);
    inOffscreen_ = true;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Cleared to full transparency, so that places nothing is drawn on let the frame show through
    // when the buffer is copied.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    applyClip();
}

void SdlRenderer::endOffscreen() {
    if (!inOffscreen_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    inOffscreen_ = false;
    applyClip();
}

void SdlRenderer::drawOffscreen(const Rect& r, float alpha) {
    // The buffer cannot be copied while it is itself the target, so endOffscreen has to come
    // first.
    if (!buffer_ || inOffscreen_) return;
    const SDL_Rect from = wholePixels(r);
    const SDL_FRect at{static_cast<float>(from.x), static_cast<float>(from.y),
                       static_cast<float>(from.w), static_cast<float>(from.h)};
    // An alpha of 0.5 gives 127.5, rounded to 128; values outside 0 to 1 are clamped before the
    // cast to a byte.
    SDL_SetTextureAlphaMod(buffer_,
                           static_cast<Uint8>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255)));
    SDL_RenderCopyF(renderer_, buffer_, &from, &at);
}

SurfacePtr SdlRenderer::readPixels() {
    // Draws still queued would be missing from the pixels. With a window, read before present,
    // after which the back buffer's contents are no longer defined.
    SDL_RenderFlush(renderer_);
    SurfacePtr out(
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    if (surface_) {
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface_, nullptr, out.get(), nullptr);
    } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                                    out->pitch) != 0) {
        log("render: cannot read the frame: %s", SDL_GetError());
        return nullptr;
    }
    // A frame is opaque; blending rounds its alpha down here and there.
    for (int y = 0; y < out->h; ++y) {
        // Rows are stepped by pitch in bytes, since a row may be longer than its visible pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) row[x] |= 0xFF000000u;
    }
    return out;
}

bool SdlRenderer::savePng(const std::string& path) {
    SurfacePtr pixels = readPixels();
    // Written aside and renamed, so that a reader never finds half a picture, even when
    // the app is killed while it writes.
    const std::string aside = path + ".tmp";
    // Without pixels nothing is written. Each failure removes the temporary file and leaves a
    // picture already at `path` as it was.
    if (!pixels || IMG_SavePNG(pixels.get(), aside.c_str()) != 0) {
        log("render: cannot write %s: %s", path.c_str(), IMG_GetError());
        std::remove(aside.c_str());
        return false;
    }
    if (std::rename(aside.c_str(), path.c_str()) != 0) {
        log("render: cannot write %s: %s", path.c_str(), std::strerror(errno));
        std::remove(aside.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::sdl
