/*
 * Tests sprites built from sheet frames and single images, then a slider made of three images.
 * Image files hold only PNG headers, which is enough because sizes are checked and no pixels are
 * decoded here. Names pass through the shared search paths and the shared frame cache, so the
 * fixture sets both up before each test and resets them afterwards.
 */
#include "platform/sprite.h"

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/slider.h"
#include "tests/fixtures/director_fixture.h"
#include "tests/fixtures/test_files.h"

using namespace platform;

namespace {
// The rectangle of "bad.png" lacks its size, so that frame must count as unknown. The texture name
// is relative and is expected to resolve beside the sheet, although no sheet.png is written.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>frame</key><string>{{2,4},{38,40}}</string></dict>
    <key>bad.png</key><dict><key>frame</key><string>{{2,4}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)";

class SpriteTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        dir.write("cls/sheet.plist", kSheet);
        dir.write("cls/track.png", png(200, 10));
        dir.write("cls/progress.png", png(200, 10));
        dir.write("cls/thumb.png", png(20, 20));
        dir.write("common/logo.png", png(300, 120));
        Resources::shared().setSearchPaths({dir.file("cls"), dir.file("common")});
        // The cache outlives a test, and frames left in it would point into a temporary folder
        // that has since been removed.
        SpriteFrameCache::shared().clear();
    }
    void TearDown() override {
        Resources::shared().setSearchPaths({});
        SpriteFrameCache::shared().clear();
        DirectorTest::TearDown();
    }
    TempDir dir;
};
}  // namespace

TEST_F(SpriteTest, FramesAndImagesHaveTheirPixelSizes) {
    LogCapture logs;
    ASSERT_TRUE(SpriteFrameCache::shared().addSpriteFramesWithFile("sheet.plist"));
    auto s = Sprite::createWithFrameName("a.png");
    EXPECT_EQ(s->contentSize(), (Size{38, 40}));
    EXPECT_EQ(s->frame().texturePath, dir.file("cls/sheet.png"));
    EXPECT_EQ(s->frame().rect, (PixelRect{2, 4, 38, 40}));
    EXPECT_EQ(Sprite::create("logo.png")->contentSize(), (Size{300, 120}));

    // Unknown names give empty sprites that draw nothing; each is logged.
    auto missing = Sprite::createWithFrameName("bad.png");
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
    EXPECT_EQ(Sprite::create("nothing.png")->contentSize(), (Size{0, 0}));
    // An image claiming 65535 x 65535 pixels is refused as it is looked up.
    dir.write("common/huge.png", png(65535, 65535));
    // The file itself is tiny; the refusal has to come from the size its header claims.
    auto huge = Sprite::create("huge.png");
    EXPECT_EQ(huge->contentSize(), (Size{0, 0}));
    EXPECT_EQ(huge->frame().texturePath, "");
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile("none.plist"));
    // Four lookups fail above: bad.png, nothing.png, huge.png and none.plist. More lines are
    // allowed.
    EXPECT_GE(logs.lines.size(), 4u);

    s->setPosition({100, 100});
    s->setScale(2);
    scene->addChild(s);
    scene->addChild(missing);
    Director::shared().drawScene();
    ASSERT_EQ(renderer.calls.size(), 1u);
    // Scale 2 turns 38x40 into 76x80; centred on (100,100), the corner is at (100-38, 100-40) =
    // (62,60). The empty sprite adds no call.
    EXPECT_EQ(renderer.calls[0].rect, (Rect{{62, 60}, {76, 80}}));
}

TEST_F(SpriteTest, SliderFollowsTheFingerWithinItsRange) {
    auto slider = Slider::create("track.png", "progress.png", "thumb.png");
    slider->setRange(3, 15);
    slider->setValue(15);
    std::vector<float> seen;
    // Set after setValue(15), so the starting value can't show up in the record.
    slider->setCallback([&](Slider* s) { seen.push_back(s->value()); });
    slider->setAnchorPoint({0, 0});
    slider->setPosition({100, 100});  // track spans x 100..300
    scene->addChild(slider);

    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(1, {200, 105});
    // x 200 is halfway along 100..300, so the value is 3 + 0.5 * 12 = 9.
    EXPECT_FLOAT_EQ(slider->value(), 9);
    td.touchMoved(1, {20, 105});  // past the left end
    td.touchEnded(1, {20, 105});
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // One call for the press and one for the move; the release at an unchanged value adds none.
    EXPECT_EQ(seen, (std::vector<float>{9, 3}));

    td.touchBegan(2, {200, 160});  // above the slider: not its touch
    td.touchEnded(2, {200, 160});
    EXPECT_FLOAT_EQ(slider->value(), 3);
}
