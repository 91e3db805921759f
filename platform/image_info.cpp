/*
 * Finds an image's pixel size from its header, without decoding it, and turns away images too
 * large to draw. The first bytes choose between the JPEG and PNG parsers, which read on from where
 * the signature ended, so the stream must stand at the image's first byte. Both parsers hand their
 * numbers to one check that sets the outputs only on success. The versions that take a path open
 * the file and pass the stream on.
 */
#include "platform/image_info.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/log.h"

namespace platform {

namespace {

// The most significant byte comes first, so 00 00 01 00 gives 256. More than 4 bytes would push
// the first ones out of the result.
uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

bool read(std::istream& in, unsigned char* into, size_t n) {
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}

bool setSize(uint32_t w, uint32_t h, int* width, int* height) {
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// After the 8-byte signature comes the IHDR chunk: length 13, type, width, height.
bool pngSize(std::istream& in, int* width, int* height) {
    unsigned char h[16];
    if (!read(in, h, sizeof h) || bigEndian(h, 4) != 13 || std::memcmp(h + 4, "IHDR", 4) != 0) {
        return false;
    }
    return setSize(bigEndian(h + 8, 4), bigEndian(h + 12, 4), width, height);
}

bool isFrameMarker(unsigned char m) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the marker segments after SOI up to the first frame header.
bool jpegSize(std::istream& in, int* width, int* height) {
    for (;;) {
        unsigned char b = 0;
        if (!read(in, &b, 1) || b != 0xFF) return false;
        do {  // any number of fill bytes
            if (!read(in, &b, 1)) return false;
        } while (b == 0xFF);
        if (b == 0x01 || (b >= 0xD0 && b <= 0xD7)) continue;                 // no length field
        if (b == 0xD8 || b == 0xD9 || b == 0xDA || b == 0x00) return false;  // no frame first
        unsigned char len[2];
        if (!read(in, len, 2)) return false;
        uint32_t length = bigEndian(len, 2);
        // The length counts its own two bytes, so less than 2 is malformed; the unsigned length -
        // 2 below would wrap round to a huge skip.
        if (length < 2) return false;
        if (isFrameMarker(b)) {
            unsigned char f[5];  // precision, height, width
            if (length < 2 + sizeof f || !read(in, f, sizeof f)) return false;
            // Height comes before width here: 08 01 E0 02 80 is precision 8, height 480, width
            // 640.
            return setSize(bigEndian(f + 3, 2), bigEndian(f + 1, 2), width, height);
        }
        if (!in.seekg(length - 2, std::ios::cur)) return false;
    }
}

}  // namespace

bool readImageSize(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    return readImageSize(in, width, height);
}

bool readImageSize(std::istream& in, int* width, int* height) {
    unsigned char magic[8];
    // Two bytes are tested first because a JPEG's segments start right after them; reading all
    // eight would swallow part of the first segment.
    if (!in || !read(in, magic, 2)) return false;
    if (magic[0] == 0xFF && magic[1] == 0xD8) return jpegSize(in, width, height);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read(in, magic + 2, 6) || std::memcmp(magic, kPng, 8) != 0) return false;
    return pngSize(in, width, height);
}

bool readDrawableImageSize(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    return readDrawableImageSize(in, path, width, height);
}

bool readDrawableImageSize(std::istream& in, const std::string& name, int* width, int* height) {
    int w = 0, h = 0;
    if (!readImageSize(in, &w, &h)) {
        log("image %s refused: no PNG or JPEG header with a size", name.c_str());
        return false;
    }
    // A side of exactly 4096 passes, 4097 does not. On refusal the caller's values stay untouched.
    if (w > kMaxImageSide || h > kMaxImageSide) {
        log("image %s refused: %dx%d pixels, beyond %d on a side", name.c_str(), w, h,
            kMaxImageSide);
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

}  // namespace platform
