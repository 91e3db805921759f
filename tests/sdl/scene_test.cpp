/*
 * Builds small node trees, lets the shared director draw them through a 120 x 160 offscreen
 * renderer and checks pixels of the result. A test hands its scene to the director, moves time on
 * with tick() where something is animated, calls draw(), and then reads colours with at(). The
 * director is one object for the whole process, so the fixture resets it before and after a test.
 */
#include "platform/scene.h"

#include <gtest/gtest.h>

#include "platform/director.h"
#include "platform/label.h"
#include "platform/scroll_view.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sprite.h"
#include "platform/transition.h"
#include "tests/fixtures/pixels.h"

namespace {

using namespace platform;
using platform::sdl::SdlRenderer;

// A node tree drawn by the director into the offscreen surface.
class SceneTest : public testing::Test {
  protected:
    void SetUp() override {
        renderer = SdlRenderer::offscreen(120, 160);
        ASSERT_NE(renderer, nullptr);
        Director& d = Director::shared();
        d.reset();
        d.setWinSize({120, 160});
        d.setRenderer(renderer.get());
    }
    void TearDown() override {
        Director::shared().reset();
        // The director outlives this fixture, whose renderer is about to be destroyed, so it must
        // not keep the pointer.
        Director::shared().setRenderer(nullptr);
    }
    Color4B at(int x, int y) {
        // Read back once per draw; further probes of the same picture use the copy.
        if (!frame) frame = renderer->readPixels();
        return pixelAt(frame.get(), x, y);
    }
    void draw() {
        Director::shared().drawScene();
        // Drops the old copy, or at() would go on answering from the previous picture.
        frame.reset();
    }
    std::unique_ptr<SdlRenderer> renderer;
    sdl::SurfacePtr frame;
};

TEST_F(SceneTest, ColourLayerSpriteAndHiddenNode) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 255, 255}));
    // The quadrant image, anchored at its centre, twice its size at (60, 80).
    auto sprite = Sprite::create(writeQuadrantImage());
    sprite->setPosition(60, 80);
    sprite->setScale(2);
    scene->addChild(sprite);
    auto hidden = LayerColor::create(Color4B{255, 0, 0, 255}, Size{20, 20});
    hidden->setPosition(0, 0);
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto faded = LayerColor::create(Color4B{255, 255, 255, 255}, Size{20, 20});
    faded->setPosition(100, 140);
    faded->setOpacity(128);
    scene->addChild(faded);
    Director::shared().runWithScene(scene);
    draw();

    EXPECT_EQ(at(5, 5), kBlue);  // the hidden node's place
    // The sprite covers 50..70 x 70..90; its quadrants 52..68 x 72..88.
    EXPECT_EQ(at(55, 85), kRed);
    EXPECT_EQ(at(65, 85), kBlue);
    EXPECT_EQ(at(55, 75), kGreen);
    EXPECT_EQ(at(65, 75), kWhite);
    EXPECT_EQ(at(60, 91), kBlue);         // above it
    // White at opacity 128 over blue lifts red from 0 to about 128, while blue is 255 in both
    // colours and stays.
    EXPECT_NEAR(at(110, 150).r, 128, 2);  // half opacity over blue
    EXPECT_NEAR(at(110, 150).b, 255, 1);
}

TEST_F(SceneTest, ScrollViewClipsItsContent) {
    auto scene = Scene::create();
    // Far larger than the 40 x 40 view, so without clipping it would also cover (61, 61). The view
    // shows 20..60 on both axes.
    auto content = LayerColor::create(Color4B{0, 255, 0, 255}, Size{120, 160});
    auto scroll = ScrollView::create(Size{40, 40}, content);
    scroll->setPosition(20, 20);
    scene->addChild(scroll);
    Director::shared().runWithScene(scene);
    draw();
    EXPECT_EQ(at(25, 25), kGreen);
    EXPECT_EQ(at(59, 59), kGreen);
    EXPECT_EQ(at(61, 61), kBlack);
    EXPECT_EQ(at(19, 25), kBlack);
}

TEST_F(SceneTest, FadeDownShowsTheOldSceneBelowTheFadedRows) {
    auto red = Scene::create();
    red->addChild(LayerColor::create(Color4B{255, 0, 0, 255}));
    auto green = Scene::create();
    green->addChild(LayerColor::create(Color4B{0, 255, 0, 255}));
    Director& d = Director::shared();
    d.runWithScene(red);
    d.replaceScene(TransitionFadeDown::create(1.0f, green));
    d.tick(0);
    // Half of the one second fade has passed.
    d.tick(0.5f);
    draw();
    EXPECT_EQ(at(60, 155), kGreen);  // the top rows have faded out
    EXPECT_EQ(at(60, 3), kRed);      // the bottom rows have not started
    // 0.5 + 0.6 = 1.1 s is past the end of the fade, so the bottom rows must show the new scene
    // too.
    d.tick(0.6f);
    d.tick(0);
    draw();
    EXPECT_EQ(at(60, 3), kGreen);
}

}  // namespace
