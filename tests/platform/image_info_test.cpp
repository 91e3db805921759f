/*
 * Builds small PNG and JPEG headers byte by byte, writes them to a temporary folder and checks the
 * size read back from them. The JPEG helpers stack up from segment to frame to whole file, so a
 * case spells out just the part that matters to it. Refused input covers other formats, broken
 * structure and headers cut before the size is complete. The drawable variant adds an upper bound
 * per side and one log line for a refusal.
 */
#include "platform/image_info.h"

#include <gtest/gtest.h>

#include "tests/fixtures/test_files.h"

namespace {

// A JPEG segment length counts its own two bytes but not the marker, so a body of 65 bytes is
// announced as 67.
std::string segment(int marker, const std::string& body) {
    return std::string("\xFF", 1) + static_cast<char>(marker) +
           be16(static_cast<int>(body.size()) + 2) + body;
}

// The frame body is sample precision, height, width, then ten bytes of component data. Height
// comes before width, the reverse of the parameter order.
std::string frame(int marker, int w, int h) {
    return segment(marker, std::string("\x08", 1) + be16(h) + be16(w) +
                               std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10));
}

const std::string kSoi("\xFF\xD8", 2);
// The explicit lengths here and below matter: built from a bare literal, the string would end at
// its first zero byte.
const std::string kJfif = segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const std::string kDqt = segment(0xDB, std::string(65, '\x01'));
const std::string kDht = segment(0xC4, std::string(29, '\x00'));  // C4 is no frame
const std::string kSos = segment(0xDA, std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
const std::string kEoi("\xFF\xD9", 2);

std::string jpeg(const std::string& middle) {
    return kSoi + kJfif + kDqt + middle + kSos + "\x12\x34" + kEoi;
}

}  // namespace

TEST(ImageInfo, ReadsTheSizeFromTheHeader) {
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;
    };
    // The Exif case has a length of 4 + 40000 + 2 = 40006, which is negative if read as a signed
    // 16-bit number. Its body is full of 0xFF bytes, so it has to be skipped by length, not
    // searched for markers.
    const Case cases[] = {
        {"png", png(480, 800), 480, 800},
        {"png, one pixel", png(1, 1), 1, 1},
        {"baseline jpeg", jpeg(frame(0xC0, 640, 480)), 640, 480},
        {"progressive jpeg", jpeg(kDht + frame(0xC2, 17, 3000)), 17, 3000},
        {"jpeg with large exif, fill bytes and a restart marker",
         kSoi + segment(0xE1, "Exif" + std::string(40000, '\xFF')) + "\xFF\xFF\xFF\xD0" + kDqt +
             frame(0xC1, 65535, 2) + kSos,
         65535, 2},
    };
    TempDir dir;
    for (const Case& c : cases) {
        int w = -1, h = -1;
        EXPECT_TRUE(platform::readImageSize(dir.write("image", c.bytes), &w, &h)) << c.what;
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
    }
}

TEST(ImageInfo, AnythingElseIsFalse) {
    // 0x80000000 is one more than the largest 32-bit int. The bad segment length is 1, less than
    // the two bytes the length field itself takes.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "not an image"},
        {"gif", "GIF89a\x10\x00\x10\x00"},
        {"png of zero width", png(0, 5)},
        {"png with a width beyond int", png(0x80000000u, 5)},
        {"png whose first chunk is no IHDR",
         std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IDAT" + std::string(13, 'x')},
        {"jpeg of zero height", jpeg(frame(0xC0, 10, 0))},
        {"jpeg with scan data before any frame", kSoi + kSos + frame(0xC0, 8, 8)},
        {"jpeg without a frame", kSoi + kJfif + kEoi},
        {"jpeg with a bad segment length",
         kSoi + std::string("\xFF\xE0\x00\x01", 4) + frame(0xC0, 8, 8)},
        {"jpeg with garbage between segments", kSoi + kJfif + "xx" + frame(0xC0, 8, 8)},
    };
    TempDir dir;
    for (const auto& [what, bytes] : cases) {
        int w = -1, h = -1;
        EXPECT_FALSE(platform::readImageSize(dir.write("image", bytes), &w, &h)) << what;
        // A refusal leaves the caller's width as it was.
        EXPECT_EQ(w, -1) << what;
    }
    int w, h;
    EXPECT_FALSE(platform::readImageSize(dir.file("missing.png"), &w, &h));
    EXPECT_FALSE(platform::readImageSize(dir.path(), &w, &h));
}

TEST(ImageInfo, EveryTruncatedHeaderIsFalse) {
    TempDir dir;
    const std::string jpegHeader = kSoi + kJfif + kDqt + frame(0xC2, 300, 200);
    // 24 is 8 signature bytes, 4 of length, 4 of type and 8 of size. For the JPEG, the last ten
    // bytes are the frame's component data, so dropping them ends the header right after the
    // width.
    const std::pair<std::string, size_t> files[] = {
        {png(300, 200), 24},                   // signature, IHDR length and type, size
        {jpegHeader, jpegHeader.size() - 10},  // up to the frame's width
    };
    for (const auto& [whole, headerEnd] : files) {
        // Each shorter prefix must fail, while the prefix of exactly headerEnd bytes must succeed,
        // which pins the reader to needing no byte beyond the size.
        for (size_t n = 0; n < headerEnd; ++n) {
            int w, h;
            EXPECT_FALSE(platform::readImageSize(dir.write("cut", whole.substr(0, n)), &w, &h))
                << n;
        }
        int w, h;
        EXPECT_TRUE(platform::readImageSize(dir.write("cut", whole.substr(0, headerEnd)), &w, &h));
    }
}

// A file claiming a size no screen needs is refused from its header, before anything
// decodes it.
TEST(ImageInfo, ADrawableImageHasAtMostTheLargestSideOnEachSide) {
    TempDir dir;
    const struct {
        const char* what;
        std::string bytes;
        bool drawable;
    } cases[] = {
        {"png at the bound", png(4096, 4096), true},
        {"png one wider", png(4097, 16), false},
        {"png one taller", png(16, 4097), false},
        {"png claiming 65535 x 65535", png(65535, 65535), false},
        {"png claiming 2^31 - 1 wide", png(0x7FFFFFFF, 1), false},
        {"jpeg claiming 65535 x 65535", jpeg(frame(0xC0, 65535, 65535)), false},
        {"no image at all", "garbage", false},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the line count below from including earlier
        // refusals.
        LogCapture logs;
        int w = -1, h = -1;
        EXPECT_EQ(platform::readDrawableImageSize(dir.write("image", c.bytes), &w, &h), c.drawable)
            << c.what;
        EXPECT_EQ(logs.lines.size(), c.drawable ? 0u : 1u) << c.what;
        if (!c.drawable) {
            EXPECT_EQ(w, -1) << c.what;
        }
    }
    LogCapture logs;
    int w, h;
    EXPECT_FALSE(platform::readDrawableImageSize(dir.write("image", png(65535, 65535)), &w, &h));
    EXPECT_EQ(logs.lines,
              std::vector<std::string>{"image " + dir.file("image") +
                                       " refused: 65535x65535 pixels, beyond 4096 on a side"});
}
