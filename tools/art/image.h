// RGBA raster with premultiplied float channels, plus PNG/JPEG file I/O.
#pragma once

#include <string>
#include <vector>

namespace art {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied) 0..1
};

Color rgb(int r, int g, int b, float a = 1.0f);
Color mix(const Color& x, const Color& y, float t);
Color shade(const Color& c, float factor);  // >1 lightens towards white, <1 darkens

class Image {
  public:
    Image() = default;
    Image(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }

    // Source-over of colour c with extra coverage cov (0..1) at pixel (x, y).
    void blend(int x, int y, const Color& c, float cov);
    // Source-over of another image at offset (dx, dy).
    void draw(const Image& src, int dx, int dy, float opacity = 1.0f);
    // Premultiplied pixel access.
    float* at(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    // Box filter by an integer factor (the supersampling step).
    Image downsample(int factor) const;
    // Bilinear resize to an arbitrary size (premultiplied, so edges stay clean).
    Image resized(int w, int h) const;
    Image crop(int x, int y, int w, int h) const;

    // 8-bit straight RGBA rows, top to bottom.
    std::vector<unsigned char> rgba8() const;
    static Image fromRgba8(int w, int h, const unsigned char* data);

  private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// Deterministic encoders: no time stamps or text chunks, fixed compression settings.
bool writePng(const Image& img, const std::string& path);
bool readPng(const std::string& path, Image* out);
bool writeJpeg(const Image& img, const std::string& path, int quality);

}  // namespace art
