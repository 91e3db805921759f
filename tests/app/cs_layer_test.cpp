/*
 * Exercises the scaling, text, sound and music helpers that a screen inherits from CSLayer, and
 * the choice of resource class by window size. The AppTest fixture opens a 480 x 800 window, which
 * selects the hd class with resScale 2 and imageScale 0.75; the expected sizes of the builders
 * follow from these two numbers and the small test images. The layer tests call init() before they
 * use their layer. Effects and music are judged by the calls the recording sound engine noted and
 * by the stored preferences.
 */
#include "app/cs_layer.h"

#include <gtest/gtest.h>

#include "app/resource_class.h"
#include "tests/fixtures/app_fixture.h"

using namespace platform;

// In each row r x s x 320 gives the width of a narrow window, and r x s x 480 the height of a wide
// one. So 480 x 800 gives 2 x 0.75 x 320 = 480, and 600 x 800 gives 2 x 800/960 x 480 = 800.
TEST(ResourceClass, ChosenByWindowShape) {
    struct Case {
        Size win;
        const char* suffix;
        float r, s;
    } cases[] = {
        {{320, 480}, "", 1, 1},                 // exactly 2:3 counts as narrow
        {{768, 1024}, "-ipad", 2.1333334f, 1},  // wide, H > 960
        {{640, 960}, "-hd", 2, 1},              // W = 640 is not > 640
        {{480, 800}, "-hd", 2, 0.75f},
        {{720, 1280}, "-ipad", 2.128125f, 720.f / 681},
        {{1536, 2048}, "-ipad", 2.1333334f, 2},
        {{600, 800}, "-hd", 2, 800.f / 960},  // wide, 480 < H <= 960
        {{400, 480}, "", 1, 1},               // wide, H = 480
        {{240, 400}, "", 1, 0.75f},
    };
    for (const Case& c : cases) {
        ResourceClass rc = chooseResourceClass(c.win);
        SCOPED_TRACE(testing::Message() << c.win.width << "x" << c.win.height);
        EXPECT_EQ(rc.suffix, c.suffix);
        EXPECT_FLOAT_EQ(rc.resScale, c.r);
        EXPECT_FLOAT_EQ(rc.imageScale, c.s);
    }
}

namespace {
// Adds nothing of its own, so what the tests see comes from CSLayer.
struct Screen : CSLayer {};
}  // namespace

TEST_F(AppTest, BuildersSizeNodesByTheirRectangle) {
    auto layer = std::make_shared<Screen>();
    ASSERT_TRUE(layer->init());
    // Provides the frame wide.png, 100 x 50, that the builders below look up when their last
    // argument is true.
    SpriteFrameCache::shared().addSpriteFramesWithFile("chess1-hd.plist");
    EXPECT_EQ(layer->resSuffix, "-hd");
    EXPECT_FLOAT_EQ(layer->imageScale, 0.75f);

    // A zero width and height keep the image's own proportions, scaled by imageScale.
    auto s = layer->drawImage("wide.png", {{10, 20}, {0, 0}}, true);
    EXPECT_FLOAT_EQ(s->scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(s->scaleY(), 0.75f);
    EXPECT_EQ(s->position(), (Vec2{10, 20}));
    EXPECT_EQ(s->anchorPoint(), (Vec2{0.5f, 0.5f}));

    // With both sides given, each axis is stretched by itself: 480/100 = 4.8 across and 800/50 =
    // 16 up, with imageScale playing no part.
    auto full = layer->drawImage("wide.png", {{240, 400}, {480, 800}}, true);
    Rect cover = full->boundingBox();
    EXPECT_NEAR(cover.minX(), 0, 1e-3);
    EXPECT_NEAR(cover.minY(), 0, 1e-3);
    EXPECT_NEAR(cover.maxX(), 480, 1e-3);
    EXPECT_NEAR(cover.maxY(), 800, 1e-3);

    // Zero counts per axis: the width falls back to 0.75 while the height becomes 200/50 = 4.
    auto tall = layer->drawImage("wide.png", {{0, 0}, {0, 200}}, true);
    EXPECT_FLOAT_EQ(tall->scaleX(), 0.75f);
    EXPECT_FLOAT_EQ(tall->scaleY(), 4);

    // Image files are sized the same way, from the file's own size.
    auto logo = layer->drawImage("Mainlogo.png", {{0, 0}, {800, 0}}, false);
    EXPECT_FLOAT_EQ(logo->scaleX(), 2);

    // The 100 x 50 frame must fill a square, so the item is scaled by 0.5 across and 1 up.
    auto item = layer->drawMenuItemSprite("wide.png", "wide.png", {}, {{0, 0}, {50, 50}}, true);
    EXPECT_EQ(item->boundingBox().size, (Size{50, 50}));
    auto toggle = layer->drawMenuItemToggle("wide.png", "boardw_1.png", {}, {{0, 0}, {0, 0}}, true);
    EXPECT_FLOAT_EQ(toggle->scaleX(), 0.75f);

    // Labels are made at size 40: a text item scaled r x 0.5 inside, a label s x factor.
    auto entry = layer->drawMenuItemLabel("abc", "Verdana", {}, {{0, 0}, {0, 0}});
    EXPECT_EQ(entry->contentSize(), (Size{60, 40}));  // 3 x 20 wide, 40 high at r x 0.5 = 1
    EXPECT_FLOAT_EQ(entry->scaleX(), 0.75f);
    auto label = layer->drawLabels("abc", "Verdana", {5, 6}, 0.4f);
    EXPECT_FLOAT_EQ(label->scaleX(), 0.75f * 0.4f);
    // The font size stays 40 whatever the factor; the shrinking is all in the node's scale, here
    // 0.3.
    EXPECT_EQ(label->style().size, 40);
}

TEST_F(AppTest, TextsComeFromTheStoredLanguage) {
    auto layer = std::make_shared<Screen>();
    ASSERT_TRUE(layer->init());
    EXPECT_EQ(layer->text("maintitle1"), "\xE5\xAF\xB9\xE5\xBC\x88");  // language 1 by default
    Preferences::shared().setInteger("language", 0);
    layer->reloadTexts();
    EXPECT_EQ(layer->text("maintitle1"), "Play");
    // A key missing from the table comes back as its own text.
    EXPECT_EQ(layer->text("nosuchkey"), "nosuchkey");
}

TEST_F(AppTest, EffectsAndTheTwoSwitchesFollowThePreferences) {
    auto layer = std::make_shared<Screen>();
    ASSERT_TRUE(layer->init());
    auto& prefs = Preferences::shared();

    layer->playEffect("button.wav");
    EXPECT_EQ(sound.count("effect button.wav"), 1);

    // Sound switch: the click still sounds when switching off, not when switching on.
    layer->voiceCallBack(nullptr);
    // The fallback is the opposite of the expected value, so a switch that stored nothing would
    // fail here.
    EXPECT_FALSE(prefs.getBool("Sound", true));
    EXPECT_EQ(sound.count("effect button.wav"), 2);
    // Played while sound is off, so it must not reach the engine; the zero count below confirms
    // it.
    layer->playEffect("win.wav");
    layer->voiceCallBack(nullptr);
    EXPECT_TRUE(prefs.getBool("Sound", false));
    EXPECT_EQ(sound.count("effect button.wav"), 2);
    EXPECT_EQ(sound.count("effect win.wav"), 0);

    // Music never stored counts as on: the first switch pauses and stores false.
    layer->musicCallBack(nullptr);
    EXPECT_EQ(sound.calls.back(), "pause");
    EXPECT_FALSE(prefs.getBool("Music", true));
    layer->musicCallBack(nullptr);
    EXPECT_EQ(sound.calls.back(), "resume");
    EXPECT_TRUE(prefs.getBool("Music", false));

    // Both were flushed.
    Preferences reread;
    // A second object reads the file itself, so values held only in the shared store's memory
    // cannot satisfy these checks.
    reread.open(dir.file("preferences.xml"));
    EXPECT_TRUE(reread.getBool("Music", false));
    EXPECT_TRUE(reread.getBool("Sound", false));
}
