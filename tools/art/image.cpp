/*
 * Implements the float raster that the art is painted on: colour arithmetic, compositing,
 * resampling and conversion to and from files. Colours passed in are straight, but stored pixels
 * are multiplied by their alpha: blend and fromRgba8 multiply on the way in, and rgba8 divides on
 * the way out. In between, draw, downsample and resized can treat all four channels alike, without
 * dark or coloured fringes at transparent edges. Both writers go through rgba8, so rounding to 8
 * bits is left to the end.
 */
#include "tools/art/image.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

Color rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Interpolates all four channels, alpha included. The weight t is not clamped, so values outside
// 0..1 extrapolate.
Color mix(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// A factor of 1.2 mixes in 20% white and 2 or more gives pure white, while 0.8 multiplies the
// channels by 0.8. Alpha is kept either way, which is why the white takes over c.a.
Color shade(const Color& c, float factor) {
    if (factor >= 1.0f) return mix(c, Color{1, 1, 1, c.a}, std::min(1.0f, factor - 1.0f));
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// All pixels start as transparent black. The cast comes first so that the product is computed as
// size_t and not as int.
Image::Image(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Image::blend(int x, int y, const Color& c, float cov) {
    // Pixels outside the image are dropped, so callers may paint shapes and masks that hang over
    // the edge.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = std::clamp(c.a * cov, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* p = at(x, y);
    float k = 1.0f - a;
    // The straight colour is multiplied by its alpha here. White at alpha 0.5 over opaque black
    // gives 0.5 in each colour channel and 0.5 + 1 * 0.5 = 1 in alpha.
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

void Image::draw(const Image& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.h_; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = src.at(x, y);
            float* d = at(tx, ty);
            // The source pixels already contain their alpha, so they are scaled by opacity alone,
            // and one formula serves colour and alpha.
            float k = 1.0f - s[3] * opacity;
            for (int i = 0; i < 4; ++i) d[i] = s[i] * opacity + d[i] * k;
        }
    }
}

Image Image::downsample(int f) const {
    // The division drops leftover columns and rows: a width of 10 at factor 4 gives 2 and loses
    // the last two columns. Callers that need the whole picture bring it to a multiple of f first.
    Image out(w_ / f, h_ / f);
    float inv = 1.0f / (f * f);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) {
                    const float* p = at(x * f + i, y * f + j);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            float* d = out.at(x, y);
            for (int c = 0; c < 4; ++c) d[c] = sum[c] * inv;
        }
    return out;
}

Image Image::resized(int w, int h) const {
    Image out(w, h);
    // Area-averaging when shrinking, bilinear when growing.
    float sx = static_cast<float>(w_) / w, sy = static_cast<float>(h_) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            float sum[4] = {0, 0, 0, 0}, area = 0;
            // Interpolation is used only when neither axis shrinks. If one shrinks and the other
            // grows, both go through the area average below.
            if (sx <= 1.0f && sy <= 1.0f) {
                // Maps pixel centres, not corners, hence the two halves. Growing 4 pixels to 8,
                // output 0 lands on -0.25 and is clamped to 0, and output 1 lands on 0.25, which
                // takes 75% of pixel 0 and 25% of pixel 1.
                float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, w_ - 1.0f);
                float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, h_ - 1.0f);
                int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                // At the last column or row the neighbour is the pixel itself, which avoids
                // reading past the end.
                int jx = std::min(ix + 1, w_ - 1), jy = std::min(iy + 1, h_ - 1);
                float tx = fx - ix, ty = fy - iy;
                for (int c = 0; c < 4; ++c) {
                    float top = at(ix, iy)[c] * (1 - tx) + at(jx, iy)[c] * tx;
                    float bot = at(ix, jy)[c] * (1 - tx) + at(jx, jy)[c] * tx;
                    out.at(x, y)[c] = top * (1 - ty) + bot * ty;
                }
                continue;
            }
            for (int j = static_cast<int>(y0); j < std::min(h_, static_cast<int>(std::ceil(y1)));
                 ++j)
                for (int i = static_cast<int>(x0);
                     i < std::min(w_, static_cast<int>(std::ceil(x1))); ++i) {
                    // The weight is the part of the source pixel that the output pixel covers.
                    // Shrinking 3 pixels to 2, output 0 spans 0 to 1.5: pixel 0 counts 1, pixel 1
                    // counts 0.5, and the sum is divided by 1.5.
                    float wx = std::min<float>(i + 1, x1) - std::max<float>(i, x0);
                    float wy = std::min<float>(j + 1, y1) - std::max<float>(j, y0);
                    float wgt = std::max(0.0f, wx) * std::max(0.0f, wy);
                    const float* p = at(i, j);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c] * wgt;
                    area += wgt;
                }
            for (int c = 0; c < 4; ++c) out.at(x, y)[c] = area > 0 ? sum[c] / area : 0;
        }
    return out;
}

// The rectangle may reach outside the source, even to negative positions. The parts without source
// pixels stay transparent.
Image Image::crop(int x0, int y0, int w, int h) const {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x + x0 >= 0 && y + y0 >= 0 && x + x0 < w_ && y + y0 < h_)
                std::copy_n(at(x + x0, y + y0), 4, out.at(x, y));
    return out;
}

std::vector<unsigned char> Image::rgba8() const {
    std::vector<unsigned char> out(static_cast<size_t>(w_) * h_ * 4);
    for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
        const float* p = &px_[i * 4];
        float a = std::clamp(p[3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            // Undoes the multiplication by alpha: a stored 0.25 at alpha 0.5 is 0.5 and becomes
            // 128. Where alpha is 0 the colour is lost, so black is written and no division by
            // zero occurs.
            float v = a > 0 ? p[c] / a : 0.0f;
            out[i * 4 + c] =
                static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        }
        out[i * 4 + 3] = static_cast<unsigned char>(std::lround(a * 255));
    }
    return out;
}

// Expects w * h * 4 bytes of straight colour, the layout that rgba8 produces.
Image Image::fromRgba8(int w, int h, const unsigned char* data) {
    Image img(w, h);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        float a = data[i * 4 + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) img.px_[i * 4 + c] = data[i * 4 + c] / 255.0f * a;
        img.px_[i * 4 + 3] = a;
    }
    return img;
}

bool writePng(const Image& img, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it has to be set before the
    // writing calls below. The branch then frees the structures, closes the file and returns
    // false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, img.width(), img.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> data = img.rgba8();
    for (int y = 0; y < img.height(); ++y)
        png_write_row(png, &data[static_cast<size_t>(y) * img.width() * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a late failure such as a full disk still shows up in the
    // result.
    return std::fclose(f) == 0;
}

// The output image is assigned only after the whole file has been decoded. On failure it keeps its
// old content.
bool readPng(const std::string& path, Image* out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. It has to be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> data(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) return false;
    *out = Image::fromRgba8(image.width, image.height, data.data());
    return true;
}

bool writeJpeg(const Image& img, const std::string& path, int quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = img.width();
    cinfo.image_height = img.height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space set above and would overwrite the quality, so
    // this call stays between the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> rgba = img.rgba8(), row(static_cast<size_t>(img.width()) * 3);
    // The library advances next_scanline with each row written, so the loop needs no counter of
    // its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        size_t y = cinfo.next_scanline;
        // JPEG has no alpha: transparent parts are composited on white.
        for (int x = 0; x < img.width(); ++x) {
            const unsigned char* p = &rgba[(y * img.width() + x) * 4];
            // A black pixel with alpha 128 becomes 255 * (1 - 0.502), which is 127.
            float a = p[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = static_cast<unsigned char>(std::lround(p[c] * a + 255 * (1 - a)));
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f) == 0;
}

}  // namespace art
