/*
 * Runs the app's screens through the shared Director and checks their layout, the way from one to
 * the next, and what launch, background and exit do. A test sets the preferences it depends on,
 * starts a scene or the whole app, moves time on with taps and steps, then looks at the running
 * scene, the recorded sound calls and the text the engine received. Director and Preferences are
 * shared objects, so the order of set-up matters.
 */
#include <gtest/gtest.h>

#include "app/chess_app.h"
#include "app/loading_scene.h"
#include "app/main_menu.h"
#include "game/game_scene.h"
#include "puzzles/quest.h"
#include "tests/fixtures/engine_app_fixture.h"

using namespace platform;

TEST_F(EngineAppTest, MainMenuLayoutOnA480x800Window) {
    Director::shared().runWithScene(Main::scene());
    auto* menu = screenOf<Main>(Director::shared().runningScene());
    ASSERT_NE(menu, nullptr);
    std::vector<Vec2> icons;
    for (auto& c : menu->children())
        if (dynamic_cast<Sprite*>(c.get()) && c->zOrder() == 0) icons.push_back(c->position());
    // Background, title, then the four icons.
    ASSERT_EQ(icons.size(), 6u);
    // The column stands at a fifth of the 480 width, and the rows are 80 apart, a tenth of the
    // height.
    EXPECT_EQ(icons[2], (Vec2{96, 520}));
    EXPECT_EQ(icons[3], (Vec2{96, 440}));
    EXPECT_EQ(icons[4], (Vec2{96, 360}));
    EXPECT_EQ(icons[5], (Vec2{96, 280}));

    auto* items = menu->getChildByTag(Main::kMenuTag);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->children().size(), 5u);
    for (int i = 0; i < 4; ++i) {
        Rect r = items->children()[i]->boundingBox();
        // One left edge for all four texts, whatever their widths; the next check centres each on
        // its icon's height.
        EXPECT_FLOAT_EQ(r.minX(), 134.4f);
        EXPECT_FLOAT_EQ(r.origin.y + r.size.height / 2, icons[2 + i].y);
    }
    auto* first = dynamic_cast<MenuItemLabel*>(items->children()[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label()->string(), "\xE5\xAF\xB9\xE5\xBC\x88");
    // The information button sits 20 s r from the bottom-right corner.
    EXPECT_EQ(items->children()[4]->position(), (Vec2{450, 30}));
}

TEST_F(EngineAppTest, MainMenuIconsDoNothingAndEntriesLeadOn) {
    Preferences::shared().setInteger("language", 0);
    Director::shared().runWithScene(Main::scene());
    Scene* before = Director::shared().runningScene();
    // The first icon's centre, as the layout test has it: a tap there must neither change the
    // scene nor sound the button.
    tapAndFrame({96, 520});
    EXPECT_EQ(Director::shared().runningScene(), before);
    EXPECT_TRUE(sound.calls.empty());
    tapAndFrame({150, 440});  // the "Puzzles" text
    EXPECT_NE(Director::shared().runningScene(), before);
    EXPECT_EQ(sound.count("effect button.wav"), 1);
    EXPECT_NE(screenOf<Quest>(Director::shared().runningScene()), nullptr);
    // The back key returns to the menu.
    Director::shared().handleBackKey();
    Director::shared().tick(0.016f);
    EXPECT_NE(screenOf<Main>(Director::shared().runningScene()), nullptr);
}

TEST_F(EngineAppTest, BackKeyOnTheMainMenuSendsQuitAndEnds) {
    // No ChessApp is made in this test, so it calls init on the engine helper itself.
    EngineHelper::GetInstance()->init();
    Director::shared().runWithScene(Main::scene());
    Director::shared().handleBackKey();
    EXPECT_TRUE(Director::shared().hasEnded());
    EXPECT_EQ(engineInput(), "quit\n");
    EXPECT_TRUE(sound.calls.empty());
}

// However the app ends, here with a screen other than the menu showing, its destruction
// stores what it holds and tells the engine to quit.
TEST_F(EngineAppTest, TheAppsEndFromAnyScreenFlushesAndQuitsTheEngine) {
    Preferences::shared().setInteger("language", 0);
    {
        // The inner block destroys the app at its closing brace, so the flush and the quit come
        // before the checks that follow.
        ChessApp app;
        app.didFinishLaunching();
        // Long enough to pass the splash, which the launch test still finds at 1.4 s and no longer
        // at 1.6 s.
        step(1.6f);
        tapAndFrame({150, 520});
        ASSERT_NE(screenOf<GameScene>(Director::shared().runningScene()), nullptr);
        Preferences::shared().setInteger("diffcult", 7);
    }
    EXPECT_EQ(engineInput(), "stop\nquit\n");  // the game screen's "stop" as it opens
    // A second object reads the file afresh, so the 7 comes from storage and not from the shared
    // object's memory. The default of 15 differs from it, so a missing entry fails too.
    Preferences stored;
    stored.open(Preferences::shared().path());
    EXPECT_EQ(stored.getInteger("diffcult", 15), 7);
}

TEST_F(EngineAppTest, LaunchShowsTheSplashThenTheMenuWithMusic) {
    ChessApp app;
    ASSERT_TRUE(app.didFinishLaunching());
    auto& d = Director::shared();
    EXPECT_NE(screenOf<LoadingScene>(d.runningScene()), nullptr);
    EXPECT_NE(SpriteFrameCache::shared().frame("boardw_1.png"), nullptr);  // chess1-hd.plist
    EXPECT_EQ(sound.count("preload button.wav"), 1);
    EXPECT_EQ(sound.count("preloadMusic magic.wav"), 1);
    step(1.4f);
    EXPECT_NE(screenOf<LoadingScene>(d.runningScene()), nullptr);
    step(0.2f);
    EXPECT_NE(screenOf<Main>(d.runningScene()), nullptr);
    EXPECT_EQ(sound.calls.back(), "music musicbg.mp3 loop");
    EXPECT_TRUE(sound.playing);
    // Music never stored counts as on here too: it plays again after the background.
    app.didEnterBackground();
    EXPECT_FALSE(d.isAnimating());
    EXPECT_FALSE(sound.playing);
    app.willEnterForeground();
    EXPECT_TRUE(d.isAnimating());
    EXPECT_TRUE(sound.playing);
    // The app is still alive at this point, so no "quit" follows the "stop"; going to the
    // background and returning added nothing.
    EXPECT_EQ(engineInput(), "stop\n");
}

TEST_F(EngineAppTest, StoredMusicOffPausesAtOnceAndOnResumesAfterBackground) {
    Preferences::shared().setBool("Music", false);
    ChessApp app;
    app.didFinishLaunching();
    step(1.6f);
    EXPECT_FALSE(sound.playing);
    EXPECT_EQ(sound.calls.back(), "pause");

    // Changed behind the running app's back: the music can only return if the setting is read
    // again after launch.
    Preferences::shared().setBool("Music", true);
    app.didEnterBackground();
    app.willEnterForeground();
    EXPECT_TRUE(sound.playing);
}

TEST_F(EngineAppTest, LoadingPicksTheSheetOfItsClass) {
    start({320, 480});
    ChessApp app;
    app.didFinishLaunching();
    // The launch test finds this same frame name with the other sheet, so it shows only that a
    // sheet was loaded; the suffix below tells which class was picked.
    EXPECT_NE(SpriteFrameCache::shared().frame("boardw_1.png"), nullptr);  // chess1.plist
    auto* splash = screenOf<LoadingScene>(Director::shared().runningScene());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->resSuffix, "");
}
