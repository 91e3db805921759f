/*
 * Draws into a 64 x 48 offscreen renderer and compares single pixels with the colours expected.
 * The fixture opens a frame on black; a test queues its drawing, then at() closes the frame,
 * copies it out and reads one pixel. World coordinates have y up, while image source rectangles
 * count rows from the top, so many of the checks are about which way up things land. Blended
 * colours get a tolerance of 2 for rounding.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/fixtures/pixels.h"
#include "tests/fixtures/scratch.h"

namespace {

using platform::Color4B;
using platform::PixelRect;
using platform::Rect;
using platform::sdl::SdlRenderer;

// As a tint, white with full alpha leaves an image's own colours unchanged.
constexpr Color4B kOpaque{255, 255, 255, 255};

// Holds the renderer and the last frame read back; a test that draws again after at() first calls
// beginFrame.
class RenderTest : public testing::Test {
  protected:
    void SetUp() override {
        renderer = SdlRenderer::offscreen(64, 48);
        ASSERT_NE(renderer, nullptr);
        renderer->beginFrame(kBlack);
    }
    Color4B at(int x, int y) {
        renderer->endFrame();
        // The copy is kept in a member so that the surface stays alive while pixelAt reads it.
        frame = renderer->readPixels();
        return pixelAt(frame.get(), x, y);
    }
    std::unique_ptr<SdlRenderer> renderer;
    platform::sdl::SurfacePtr frame;
};

TEST_F(RenderTest, FillRectIsPlacedWithYUp) {
    renderer->fillRect(Rect{{10, 5}, {20, 10}}, kGreen);
    // The rectangle covers x 10 to 29 and y 5 to 14: its far edges, 30 and 15, are already
    // outside.
    EXPECT_EQ(at(10, 5), kGreen);
    EXPECT_EQ(at(29, 14), kGreen);
    EXPECT_EQ(at(30, 14), kBlack);
    EXPECT_EQ(at(10, 15), kBlack);
    EXPECT_EQ(at(10, 4), kBlack);
}

TEST_F(RenderTest, FillRectBlendsItsAlpha) {
    renderer->fillRect(Rect{{0, 0}, {8, 8}}, Color4B{255, 255, 255, 128});
    const Color4B c = at(4, 4);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128, and the frame itself stays
    // opaque.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.a, 255);
}

TEST_F(RenderTest, ImageSourceRectLandsTopUpAndMirrors) {
    const std::string img = writeQuadrantImage();
    // The inner 8 x 8 stretched to 16 x 16 at (4, 4): the PNG's top row is at the top.
    renderer->drawImage(img, PixelRect{1, 1, 8, 8}, Rect{{4, 4}, {16, 16}}, kOpaque);
    // Mirrored in x at (40, 4): its right edge is at x = 24.
    renderer->drawImage(img, PixelRect{1, 1, 8, 8}, Rect{{40, 4}, {-16, 16}}, kOpaque);
    // Scaled by two, a quadrant is 8 wide. Upright, red covers x 4..12 and y 12..20, so (7, 16)
    // hits it; mirrored, the same quadrant moves to x 32..40, where (36, 16) finds it. The last
    // row probes just left of, right of and above the upright copy.
    struct Case {
        int x, y;
        Color4B want;
    } cases[] = {
        {7, 16, kRed},   {16, 16, kBlue},  {7, 7, kGreen},   {16, 7, kWhite},  // upright
        {27, 16, kBlue}, {36, 16, kRed},   {27, 7, kWhite},  {36, 7, kGreen},  // x mirror
        {3, 10, kBlack}, {20, 10, kBlack}, {10, 20, kBlack},                   // around
    };
    for (const Case& c : cases) EXPECT_EQ(at(c.x, c.y), c.want) << c.x << "," << c.y;
    // The left column (red over green) mirrored in y over 4..20: green is on top.
    renderer->beginFrame(kBlack);
    // A negative height runs down from y = 20 to 4 and flips the source, so red, the upper
    // quadrant in the file, is found at y = 6.
    renderer->drawImage(img, PixelRect{1, 1, 4, 8}, Rect{{44, 20}, {8, -16}}, kOpaque);
    EXPECT_EQ(at(47, 6), kRed);
    EXPECT_EQ(at(47, 17), kGreen);
}

TEST_F(RenderTest, TintModulatesColourAndAlpha) {
    const std::string img = writeQuadrantImage();
    // The source is the white quadrant, so the result shows the tint itself.
    renderer->drawImage(img, PixelRect{5, 5, 4, 4}, Rect{{0, 0}, {8, 8}}, Color4B{255, 0, 0, 255});
    renderer->drawImage(img, PixelRect{5, 5, 4, 4}, Rect{{10, 0}, {8, 8}},
                        Color4B{255, 255, 255, 128});
    EXPECT_EQ(at(4, 4), kRed);
    const Color4B half = at(14, 4);
    EXPECT_NEAR(half.g, 128, 2);
    // The transparent border stays transparent however it is tinted.
    renderer->beginFrame(kBlack);
    renderer->drawImage(img, PixelRect{0, 0, 10, 10}, Rect{{0, 0}, {10, 10}}, kOpaque);
    EXPECT_EQ(at(0, 0), kBlack);
    // Drawn at its own size, y = 2 is the image's row 10 - 1 - 2 = 7, inside the white quadrant.
    EXPECT_EQ(at(7, 2), kWhite);
}

TEST_F(RenderTest, ClipsNestAsIntersections) {
    const Rect all{{0, 0}, {64, 48}};
    renderer->pushClip(Rect{{0, 0}, {32, 48}});
    renderer->pushClip(Rect{{16, 0}, {48, 24}});
    renderer->fillRect(all, kRed);                 // only 16..32 x 0..24
    renderer->pushClip(Rect{{40, 30}, {10, 10}});  // disjoint from the two below
    // The intersection is empty here, which must mean that nothing is drawn and not that clipping
    // is off.
    renderer->fillRect(all, kBlue);
    renderer->popClip();
    renderer->popClip();
    // Two pops bring back the first clip, not the full frame.
    renderer->fillRect(Rect{{0, 40}, {64, 8}}, kGreen);  // clipped to x < 32
    renderer->popClip();
    renderer->fillRect(Rect{{60, 0}, {4, 4}}, kWhite);
    EXPECT_EQ(at(20, 10), kRed);
    EXPECT_EQ(at(10, 10), kBlack);
    EXPECT_EQ(at(20, 30), kBlack);
    EXPECT_EQ(at(45, 35), kBlack);
    EXPECT_EQ(at(10, 44), kGreen);
    EXPECT_EQ(at(40, 44), kBlack);
    EXPECT_EQ(at(62, 2), kWhite);
}

TEST_F(RenderTest, OffscreenBufferIsCopiedInPartsWithAlpha) {
    renderer->beginOffscreen();
    // Between begin and end the fill goes to the separate buffer; the frame gets red only from the
    // copies below.
    renderer->fillRect(Rect{{0, 0}, {64, 48}}, kRed);
    renderer->endOffscreen();
    renderer->fillRect(Rect{{0, 0}, {64, 48}}, kBlue);
    renderer->drawOffscreen(Rect{{0, 0}, {16, 16}}, 1.0f);
    renderer->drawOffscreen(Rect{{16, 0}, {16, 16}}, 0.5f);
    EXPECT_EQ(at(8, 8), kRed);
    // Half of red over blue: 255 * 0.5 is about 128 for both channels.
    const Color4B mixed = at(24, 8);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    EXPECT_EQ(at(40, 8), kBlue);
    // Above the 16 high parts the frame keeps its blue, so a copy is limited to its rectangle.
    EXPECT_EQ(at(8, 20), kBlue);
}

TEST_F(RenderTest, SavedPngHoldsTheFrame) {
    renderer->fillRect(Rect{{0, 0}, {10, 10}}, kGreen);
    renderer->endFrame();
    const std::string path = scratchPath("frame.png");
    ASSERT_TRUE(renderer->savePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(loaded->h, 48);
    EXPECT_EQ(pixelAt(loaded, 5, 5), kGreen);
    EXPECT_EQ(pixelAt(loaded, 20, 20), kBlack);
    SDL_FreeSurface(loaded);
    // A folder that does not exist makes saving return false.
    EXPECT_FALSE(renderer->savePng(testing::TempDir() + "no/such/folder/frame.png"));
}

TEST_F(RenderTest, MissingImageDrawsNothingAndLogsOnce) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    for (int i = 0; i < 3; ++i) {
        renderer->drawImage("no/such.png", PixelRect{0, 0, 4, 4}, Rect{{0, 0}, {4, 4}}, kOpaque);
    }
    platform::setLogSink({});
    // Three draws give one line, so a failed path is remembered and not reported again.
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(at(1, 1), kBlack);
}

// A file whose header claims 65535 x 65535 pixels (16 GB decoded) is refused from its
// header, once, and draws nothing; so is a sheet's texture that is no image at all.
TEST_F(RenderTest, AnImageBeyondTheLargestSideIsRefusedBeforeDecoding) {
    const std::string huge = scratchPath("huge.png"), garbage = scratchPath("garbage.png");
    std::ofstream(huge, std::ios::binary) << png(65535, 65535);
    std::ofstream(garbage, std::ios::binary) << "GIF89a";
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // The two paths alternate, so remembering just the last failure would log six lines instead of
    // two.
    for (int i = 0; i < 3; ++i)
        for (const std::string& path : {huge, garbage})
            renderer->drawImage(path, PixelRect{0, 0, 4, 4}, Rect{{0, 0}, {4, 4}}, kOpaque);
    platform::setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "image " + huge + " refused: 65535x65535 pixels, beyond 4096 on a side",
                         "image " + garbage + " refused: no PNG or JPEG header with a size"}));
    EXPECT_EQ(at(1, 1), kBlack);
}

}  // namespace
