/*
 * Measures and renders text with real fonts and compares sizes, ink positions and log lines.
 * Expected values are mostly taken from the engine itself, such as one line's height times the
 * number of lines, because absolute sizes depend on the fonts in use. Some tests swap in font maps
 * with broken or absent files to follow the fallback from a name to a font that opens. The last
 * two send text through the offscreen renderer and inspect the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/log.h"
#include "platform/sdl/font_map.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_text.h"
#include "tests/fixtures/pixels.h"
#include "tests/fixtures/scratch.h"

namespace {

using platform::Size;
using platform::TextAlign;
using platform::TextStyle;
using platform::sdl::SdlTextEngine;

const char* const kChinese = "\xe4\xb8\xad\xe6\x96\x87";  // two ideographs

// The framework builds a new fixture for a test, so the engine in it starts without remembered
// fonts or reported names, and log lines can be counted from zero.
class TextTest : public testing::Test {
  protected:
    // Takes the font map configured at build time, or else writes one from three configured font
    // files. The result holds default, cjk and Georgia-BoldItalic; withCjk = false removes the CJK
    // entry to show text without that fallback.
    static std::map<std::string, std::string> fonts(bool withCjk) {
        std::map<std::string, std::string> map;
        if (SDL_TEST_FONT_MAP[0]) {
            map = platform::sdl::loadFontMap(SDL_TEST_FONT_MAP);
        } else {
            map = platform::sdl::loadFontMap(
                writeTestFontMap("fonts", {{"default", CHESS_TEST_SANS},
                                           {"Georgia-BoldItalic", CHESS_TEST_SERIF},
                                           {"cjk", CHESS_TEST_CJK}}));
        }
        EXPECT_TRUE(map.count("default") && map.count("cjk") && map.count("Georgia-BoldItalic"));
        if (!withCjk) map.erase("cjk");
        return map;
    }
    SdlTextEngine text{fonts(true)};

    // Columns of a rendered block that hold any ink.
    static std::pair<int, int> inkColumns(SDL_Surface* s) {
        // These start values mean that a block without ink returns first greater than last.
        int first = s->w, last = -1;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                // Fainter pixels are the soft edges of glyphs and would blur the position.
                if (pixelAt(s, x, y).a > 64) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return {first, last};
    }
};

TEST_F(TextTest, LinesStackAndTheWidestLineSetsTheWidth) {
    const TextStyle style{"Georgia-BoldItalic", 20};
    const Size one = text.measure(style, "Check");
    const Size two = text.measure(style, "Check\nmate in two");
    EXPECT_GT(one.width, 20);
    EXPECT_GT(one.height, 19);
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(two.width, text.measure(style, "mate in two").width);
    // The empty line in the middle takes up a full line's height.
    EXPECT_EQ(text.measure(style, "a\n\nb").height, 3 * one.height);
}

TEST_F(TextTest, WordsWrapInTheBoxWidth) {
    TextStyle style{"default", 16};
    const float twoWords = text.measure(style, "Play again").width;
    const float line = text.measure(style, "Play").height;
    // One unit of slack lets two words fit for certain, while a third has to wrap.
    style.boxWidth = twoWords + 1;
    // Two spaces at a break add no line of their own, and blank or empty text still counts as one
    // line.
    struct Case {
        const char* text;
        float lines;
    } cases[] = {
        {"Play again", 1},
        {"Play again Play", 2},
        {"Play again  Play again", 2},
        {"Play again Play again Play", 3},
        {"  ", 1},
        {"", 1},
    };
    for (const Case& c : cases) {
        const Size s = text.measure(style, c.text);
        // With a box width set, the measured width is the box's, even for empty text.
        EXPECT_EQ(s.width, style.boxWidth) << c.text;
        EXPECT_EQ(s.height, c.lines * line) << c.text;
    }
    // A word wider than the box breaks between letters.
    int perLine = 0;
    // Finds how many letters fit in the box by measuring without one. If 5 fit, the 11 letters
    // below break as 5 + 5 + 1, which is three lines.
    while (text.measure(TextStyle{"default", 16}, std::string(perLine + 1, 'W')).width <=
           style.boxWidth)
        ++perLine;
    ASSERT_GT(perLine, 1);
    EXPECT_EQ(text.measure(style, std::string(2 * perLine + 1, 'W')).height, 3 * line);
    style.boxHeight = 100;
    // A box height replaces the height of the lines, here two.
    EXPECT_EQ(text.measure(style, "Play again now").height, 100);
}

TEST_F(TextTest, ChineseUsesTheCjkFontAndWrapsBetweenCharacters) {
    const TextStyle style{"default", 24};
    TTF_Font* cjk = TTF_OpenFont(fonts(true).at("cjk").c_str(), 24);
    ASSERT_NE(cjk, nullptr);
    int w = 0, h = 0;
    // Asking the CJK font directly gives a width that the engine can match only by using those
    // glyphs.
    TTF_SizeUTF8(cjk, kChinese, &w, &h);
    TTF_CloseFont(cjk);
    EXPECT_EQ(text.measure(style, kChinese).width, w);

    // Without the fallback the same text is drawn as missing-glyph boxes.
    SdlTextEngine latin{fonts(false)};
    auto drawn = text.render(style, kChinese);
    auto boxes = latin.render(style, kChinese);
    ASSERT_TRUE(drawn && boxes);
    EXPECT_NE(drawn->w, boxes->w);

    TextStyle boxed = style;
    boxed.boxWidth = w * 1.5f;  // room for three ideographs
    // w spans two ideographs, so 1.5 * w holds three; the six characters here have no spaces and
    // split 3 + 3 into two lines.
    const Size three = text.measure(boxed, std::string(kChinese) + kChinese + kChinese);
    EXPECT_EQ(three.height, 2 * text.measure(style, kChinese).height);
}

TEST_F(TextTest, RenderedBlockHasTheMeasuredSizeAndAlignsLines) {
    TextStyle style{"default", 18};
    style.boxWidth = 120;
    std::vector<int> lefts;
    for (TextAlign a : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        style.align = a;
        auto block = text.render(style, "ok");
        ASSERT_NE(block, nullptr);
        const Size size = text.measure(style, "ok");
        // Measured sizes may be fractions while a surface has whole pixels, so the block is
        // rounded up.
        EXPECT_EQ(block->w, static_cast<int>(std::ceil(size.width)));
        EXPECT_EQ(block->h, static_cast<int>(std::ceil(size.height)));
        auto [first, last] = inkColumns(block.get());
        // The block is 120 wide, but its ink must be no wider than the short word.
        EXPECT_LE(last - first, 30);
        lefts.push_back(first);
    }
    // Measured without a box, since with one the answer would be 120. For a word 20 wide the left
    // edge would be expected near (120 - 20) / 2 = 50 when centred and near 100 when right
    // aligned; the tolerance covers the space beside the glyphs.
    const int inkWidth = static_cast<int>(text.measure(TextStyle{"default", 18}, "ok").width);
    EXPECT_LE(lefts[0], 2);
    EXPECT_NEAR(lefts[1], (120 - inkWidth) / 2, 3);
    EXPECT_NEAR(lefts[2], 120 - inkWidth, 3);
}

TEST_F(TextTest, UnmappedNameFallsBackToDefaultWithOneLogLine) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    const Size marker = text.measure(TextStyle{"MarkerFelt-Thin", 14}, "Level");
    // Another size of the same unmapped name adds no second line: the report is per name, not per
    // size.
    text.measure(TextStyle{"MarkerFelt-Thin", 20}, "Level");
    platform::setLogSink({});
    EXPECT_EQ(marker, text.measure(TextStyle{"default", 14}, "Level"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("MarkerFelt-Thin"), std::string::npos);
}

TEST_F(TextTest, NoFontsMeansEmptyTextNotACrash) {
    platform::setLogSink([](const std::string&) {});
    SdlTextEngine none{{}};
    // With an empty map, measuring gives a zero size and rendering gives null, so whoever renders
    // has to expect a null block.
    EXPECT_EQ(none.measure(TextStyle{"Verdana", 12}, "x"), Size{});
    EXPECT_EQ(none.render(TextStyle{"Verdana", 12}, "x"), nullptr);
    platform::setLogSink({});
}

// A missing, corrupt or cut font file leaves no label without text: the name takes a
// font that opens, with one log line.
TEST_F(TextTest, AFontThatDoesNotOpenGivesWayToOneThatDoes) {
    std::map<std::string, std::string> map = fonts(true);
    const std::string garbage = scratchPath("garbage.ttf"), cut = scratchPath("cut.ttf");
    std::ofstream(garbage) << "no font at all";
    std::ifstream whole(map.at("default"), std::ios::binary);
    // The first 2000 bytes keep the real start of the font file but lose the rest.
    std::string start(2000, '\0');
    whole.read(start.data(), std::streamsize(start.size()));
    std::ofstream(cut, std::ios::binary) << start;
    // Three kinds of failure: a file that is no font, one that is cut short, and one that does not
    // exist. The default is among them, so falling back to it is not enough.
    map["default"] = garbage;
    map["Verdana"] = cut;
    map["Helvetica"] = scratchPath("missing.ttf");
    SdlTextEngine broken{map};
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // The serif font still opens, and its size is what the three broken names must give below.
    const Size serif = broken.measure(TextStyle{"Georgia-BoldItalic", 14}, "Play");
    EXPECT_GT(serif.width, 0);
    for (const char* name : {"Verdana", "Helvetica", "default"}) {
        EXPECT_EQ(broken.measure(TextStyle{name, 14}, "Play"), serif) << name;
        const std::string said = std::string("\"") + name + "\" does not open";
        // The list is not cleared between names, so a report of default made while an earlier name
        // fell back is counted as well.
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(said) != std::string::npos; }),
            1)
            << name;
    }
    EXPECT_TRUE(broken.canShowText());
    platform::setLogSink({});
}

TEST_F(TextTest, NoFontThatOpensMeansNoTextCanBeShown) {
    platform::setLogSink([](const std::string&) {});
    EXPECT_TRUE(text.canShowText());
    const std::string garbage = scratchPath("garbage.ttf");
    std::ofstream(garbage) << "no font at all";
    // This map has entries but no file that opens; the next check uses a map with no entries. Both
    // must answer no.
    SdlTextEngine broken{{{"default", garbage}, {"Verdana", scratchPath("missing.ttf")}}};
    EXPECT_FALSE(broken.canShowText());
    EXPECT_FALSE(SdlTextEngine{{}}.canShowText());
    platform::setLogSink({});
}

TEST_F(TextTest, RendererDrawsTextInItsColour) {
    auto renderer = platform::sdl::SdlRenderer::offscreen(100, 40);
    // The renderer is handed a pointer to the fixture's engine, which outlives this local
    // renderer.
    renderer->setTextEngine(&text);
    renderer->beginFrame(platform::Color4B{0, 0, 0, 255});
    const TextStyle style{"default", 30};
    const Size size = text.measure(style, "HH");
    renderer->drawText(style, "HH", platform::Rect{{10, 5}, size},
                       platform::Color4B{255, 0, 0, 255});
    renderer->endFrame();
    auto frame = renderer->readPixels();
    int red = 0, other = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const auto c = pixelAt(frame.get(), x, y);
            const bool inside = x >= 10 && x < 10 + size.width && y >= 5 && y < 5 + size.height;
            // Strong red without green shows that the text took the colour asked for.
            if (c.r > 200 && c.g == 0 && inside) ++red;
            // Any colour outside the measured box means that the text was misplaced or larger than
            // measured.
            if ((c.r || c.g || c.b) && !inside) ++other;
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(TextTest, TallTextInBandsDrawsTheSame) {
    const TextStyle style{"default", 14};
    const std::string lines = "one\ntwo\nthree\nfour\nfive";
    const platform::Size size = text.measure(style, lines);
    // Draws the same text into a new renderer; a limit of 0 leaves the texture height as it is.
    auto draw = [&](int limit) {
        auto r = platform::sdl::SdlRenderer::offscreen(80, 120);
        if (limit) r->limitTextureHeight(limit);
        r->setTextEngine(&text);
        r->beginFrame(platform::Color4B{0, 0, 0, 255});
        r->drawText(style, lines, platform::Rect{{4, 4}, size},
                    platform::Color4B{255, 255, 0, 255});
        r->endFrame();
        return r->readPixels();
    };
    auto whole = draw(0), banded = draw(16);
    // More than 48 high with a limit of 16 needs at least four bands, so the seams between them
    // are really exercised.
    ASSERT_GT(size.height, 48);
    int differ = 0, ink = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 80; ++x) {
            differ += !(pixelAt(whole.get(), x, y) == pixelAt(banded.get(), x, y));
            ink += pixelAt(whole.get(), x, y).r > 128;
        }
    }
    // Two blank frames would also be equal, so some ink is required first.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(differ, 0);
}

}  // namespace
