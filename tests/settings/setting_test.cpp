#include "settings/setting.h"

#include <gtest/gtest.h>

#include "../app/app_fixture.h"
#include "app/main_menu.h"
#include "app/prefs.h"
#include "platform/slider.h"

using namespace platform;

namespace {

// Most cases run on a 480 x 800 window: s = 0.75, r = 2.
constexpr float kW = 480, kH = 800;
// Both rows share one x, so only the y from rowY decides which carousel a swipe reaches. A drag of
// -200 from here ends at x = -100, outside the window, and the screen must still handle it.
constexpr float kOnBoards = 100, kOnPieces = 100;  // x of a touch on a style row

class SettingTest : public AppTest {
  protected:
    void SetUp() override { open({kW, kH}); }

    // Replaces the running screen and points the setting member at the new one. Widgets fetched
    // before the call belong to the old screen, so tests look them up again afterwards.
    // Preferences must be stored before this call if the new screen is to show them.
    Setting* open(Size win, int mode = 0) {
        start(win);
        useShippedResources();
        ChessBoard record;
        record.mode = mode;
        Director::shared().runWithScene(Setting::scene(record));
        setting = screenOf<Setting>(Director::shared().runningScene());
        return setting;
    }

    // The middle line of a row on the open screen's window.
    float rowY(int row) const {
        // Taken from the open screen's own scales, so the helper also fits the other window sizes.
        // At 480 x 800, sr = 1.5: row 1 lies at 800 - 127.5 = 672.5, each further row 94.5 lower,
        // hence row 2 at 578 and row 6 at 200.
        float sr = setting->imageScale * setting->resScale;
        return setting->winSize.height - 85 * sr - (row - 1) * 63 * sr;
    }
    // Sends the whole gesture in one go, with a single move straight to the end point. No time
    // passes here, so a caller must step the clock before it looks at a finished animation.
    void drag(Vec2 from, Vec2 to) {
        auto& td = Director::shared().touchDispatcher();
        td.touchBegan(1, from);
        td.touchMoved(1, to);
        td.touchEnded(1, to);
    }
    void swipeBoards(float dx) { drag({kOnBoards, rowY(2)}, {kOnBoards + dx, rowY(2)}); }
    void swipePieces(float dx) { drag({kOnPieces, rowY(3)}, {kOnPieces + dx, rowY(3)}); }

    Node* preview(Layer* carousel, int set) { return carousel->getChildByTag(set); }
    // The set shown at the carousel's centre once it has come to rest.
    int shownSet(Layer* carousel) {
        // The centre is 0.7 * 480 = 336, a preview's own x plus the offset of its carousel. Full
        // opacity is required too, so a carousel between two sets gives 0, which is no set's tag.
        // Because of kW this works on 480-wide windows only.
        for (auto& p : carousel->children())
            if (std::abs(p->position().x + carousel->position().x - 0.7f * kW) < 0.01f &&
                p->opacity() == 255)
                return p->tag();
        return 0;
    }
    MenuItemToggle* toggleAt(int row) {
        // The heights are compared exactly, so rowY has to reach the same float as the layout
        // does; a rounding difference would make this return null.
        for (auto& c : setting->settingsMenu->children())
            if (auto* t = dynamic_cast<MenuItemToggle*>(c.get()); t && t->position().y == rowY(row))
                return t;
        return nullptr;
    }
    MenuItemLabel* language(int tag) {
        return dynamic_cast<MenuItemLabel*>(setting->settingsMenu->getChildByTag(tag));
    }
    Slider* slider() {
        for (auto& c : setting->children())
            if (auto* s = dynamic_cast<Slider*>(c.get())) return s;
        return nullptr;
    }
    Preferences stored() {
        // A separate object reads the file anew on each call, so a value that was changed in
        // memory but not yet written does not count as stored.
        Preferences p;
        p.open(dir.file("preferences.xml"));
        return p;
    }

    Setting* setting = nullptr;
};

TEST_F(SettingTest, AFreshInstallShowsTheDefaults) {
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->boardStyle, 3);
    EXPECT_EQ(setting->pieceStyle, 1);
    EXPECT_EQ(shownSet(setting->boardCarousel.get()), 3);
    EXPECT_EQ(shownSet(setting->pieceCarousel.get()), 1);
    ASSERT_NE(slider(), nullptr);
    // Depth 15 is the slider's upper end, yet the label of a newly built screen reads 99.00%; the
    // slider test below covers both ways the percentage is computed.
    EXPECT_EQ(slider()->value(), 15);
    EXPECT_EQ(setting->percentLabel->string(), "99.00%");
    for (int row : {4, 5, 6}) {
        ASSERT_NE(toggleAt(row), nullptr) << row;
        // Index 1 is the "on" state: it goes with the true values of tips, sound and music checked
        // at the end of this test.
        EXPECT_EQ(toggleAt(row)->selectedIndex(), 1) << row;
    }
    ASSERT_NE(language(Setting::kChineseTag), nullptr);
    ASSERT_NE(language(Setting::kEnglishTag), nullptr);
    // The language in use is marked by a disabled, black item; the one that can be chosen is
    // enabled and grey.
    EXPECT_FALSE(language(Setting::kChineseTag)->isEnabled());
    EXPECT_EQ(language(Setting::kChineseTag)->label()->color(), (Color3B{0, 0, 0}));
    EXPECT_TRUE(language(Setting::kEnglishTag)->isEnabled());
    EXPECT_EQ(language(Setting::kEnglishTag)->label()->color(), (Color3B{200, 200, 200}));
    // What the other screens read on a fresh install agrees with what this one shows.
    EXPECT_EQ(prefs::boardStyle(), setting->boardStyle);
    EXPECT_EQ(prefs::pieceStyle(), setting->pieceStyle);
    EXPECT_TRUE(prefs::tips());
    EXPECT_TRUE(prefs::sound());
    EXPECT_TRUE(prefs::music());
}

TEST_F(SettingTest, RowsAndPreviewsSitWhereTheLayoutPutsThem) {
    // The product s * r is 1, 1.5 and 2.1333 for the three windows, which equals the smaller of
    // width / 320 and height / 480 in each case.
    struct Case {
        Size win;
        float s, r;
    } cases[] = {{{320, 480}, 1, 1}, {{480, 800}, 0.75f, 2}, {{768, 1024}, 1, 2.1333334f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.win.width << "x" << c.win.height);
        ASSERT_NE(open(c.win), nullptr);
        float W = c.win.width, H = c.win.height, sr = c.s * c.r;
        Node* boards = setting->getChildByTag(Setting::kBoardRowTag);
        Node* pieces = setting->getChildByTag(Setting::kPieceRowTag);
        ASSERT_NE(boards, nullptr);
        ASSERT_NE(pieces, nullptr);
        EXPECT_FLOAT_EQ(boards->position().y, H - 85 * sr - 63 * sr);
        EXPECT_FLOAT_EQ(pieces->position().y, H - 85 * sr - 2 * 63 * sr);
        EXPECT_NEAR(boards->boundingBox().size.height, 62 * sr, 1e-3);
        EXPECT_FLOAT_EQ(boards->scaleX(), c.r * c.s * 0.6f);
        // Each title starts 8 s r inside its box, also where the box is narrower than
        // the window.
        for (auto& node : setting->children()) {
            auto* title = dynamic_cast<Label*>(node.get());
            // The percentage is a Label as well, but it is placed relative to the window's width
            // and not to a row's box.
            if (!title || title == setting->percentLabel.get()) continue;
            EXPECT_NEAR(title->boundingBox().minX(),
                        std::max(boards->boundingBox().minX(), 0.f) + 8 * sr, 1e-3)
                << title->string();
        }
        // Board set 3 in the middle at the default scale, its neighbours a fifth of the
        // width away, smaller and faint; the rest hidden.
        Layer* carousel = setting->boardCarousel.get();
        EXPECT_FLOAT_EQ(preview(carousel, 3)->position().x, 0.7f * W);
        EXPECT_FLOAT_EQ(preview(carousel, 3)->scale(), c.s);
        for (int set : {2, 4}) {
            // Set 2 comes to 0.5 W and set 4 to 0.9 W: 240 and 432 on a 480-wide window, either
            // side of 336.
            EXPECT_FLOAT_EQ(preview(carousel, set)->position().x, 0.7f * W + (set - 3) * 0.2f * W);
            EXPECT_FLOAT_EQ(preview(carousel, set)->scale(), c.s * 0.6f);
            EXPECT_EQ(preview(carousel, set)->opacity(), 100);
        }
        for (int set : {1, 5, 6, 7, 8}) EXPECT_EQ(preview(carousel, set)->opacity(), 0) << set;
        EXPECT_EQ(setting->pieceCarousel->children().size(), 6u);
        // The slider hangs from the first row's middle line, the percentage stands on it.
        Rect track = slider()->boundingBox();
        EXPECT_NEAR(track.maxY(), H - 85 * sr, 1e-3);
        EXPECT_NEAR((track.minX() + track.maxX()) / 2, W / 2, 1e-3);
        EXPECT_FLOAT_EQ(slider()->scale(), c.s * 0.7f * c.r);
        EXPECT_EQ(setting->percentLabel->position(), (Vec2{0.8f * W, H - 85 * sr}));
        EXPECT_EQ(setting->percentLabel->anchorPoint(), (Vec2{0.5f, 0}));
        EXPECT_EQ(toggleAt(4)->position().x, 0.85f * W);
        EXPECT_FLOAT_EQ(toggleAt(4)->scale(), c.s * 1.2f);
    }
}

TEST_F(SettingTest, TheSliderShowsItsPercentageAndStoresTheDepth) {
    // The taps run along the middle of the track, whose ends stand for depths 3 and 15. Moving the
    // slider shows (depth - 3) / 12, so the midpoint gives depth 9 and 50.00%.
    Rect track = slider()->boundingBox();
    float y = (track.minY() + track.maxY()) / 2;
    tap({track.minX(), y});
    EXPECT_EQ(setting->percentLabel->string(), "0.00%");
    EXPECT_EQ(stored().getInteger("diffcult", -1), 3);
    tap({track.maxX(), y});
    // Built with depth 15 it showed 99.00%; moved there it shows 100.00%.
    EXPECT_EQ(setting->percentLabel->string(), "100.00%");
    EXPECT_EQ(stored().getInteger("diffcult", -1), 15);
    tap({track.minX() + track.size.width / 2, y});
    EXPECT_EQ(setting->percentLabel->string(), "50.00%");
    EXPECT_EQ(stored().getInteger("diffcult", -1), 9);
    // The label of a new screen uses the other formula.
    ASSERT_NE(open({kW, kH}), nullptr);
    // At construction the label shows 6.6 per unit of depth: 9 * 6.6 = 59.40, just as 15 * 6.6 =
    // 99.00 on a fresh install.
    EXPECT_EQ(setting->percentLabel->string(), "59.40%");
}

TEST_F(SettingTest, SwipesStepTheirOwnRowWithinItsSets) {
    struct Case {
        const char* what;
        int board, pieces;  // stored before the screen is built
        bool onBoards;
        float dx;
        int boardAfter, piecesAfter;
        // False only for drags too short to count. A swipe past the first or last set changes
        // nothing on screen but still writes the preferences.
        bool stores;
    } cases[] = {
        {"a tap without movement shows the next board", 3, 1, true, 0, 4, 1, true},
        {"a short drag does nothing", 3, 1, true, -47, 3, 1, false},
        {"a short drag to the right does nothing", 3, 1, true, 47, 3, 1, false},
        {"a leftward swipe shows the next board", 3, 1, true, -48, 4, 1, true},
        {"a rightward swipe shows the previous board", 3, 1, true, 48, 2, 1, true},
        {"no board after the last", 8, 2, true, -200, 8, 2, true},
        {"no board before the first", 1, 2, true, 200, 1, 2, true},
        {"the piece row steps alone", 3, 1, false, -100, 3, 2, true},
        {"no pieces after the last", 3, 6, false, -100, 3, 6, true},
        {"no pieces before the first", 3, 1, false, 100, 3, 1, true},
    };
    // The cases at 47 and 48 pin the threshold, a tenth of the 480 width. A touch that does not
    // move at all is no short drag: it steps forward like a leftward swipe.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs::setBoardStyle(c.board);
        prefs::setPieceStyle(c.pieces);
        prefs::flush();
        ASSERT_NE(open({kW, kH}), nullptr);
        // Only what a swipe stores reaches the file.
        std::filesystem::remove(dir.file("preferences.xml"));
        if (c.onBoards)
            swipeBoards(c.dx);
        else
            swipePieces(c.dx);
        // Lets the slide finish; shownSet would find no set at the centre before that.
        step(Setting::kStepSeconds);
        EXPECT_EQ(setting->boardStyle, c.boardAfter);
        EXPECT_EQ(setting->pieceStyle, c.piecesAfter);
        EXPECT_EQ(shownSet(setting->boardCarousel.get()), c.boardAfter);
        EXPECT_EQ(shownSet(setting->pieceCarousel.get()), c.piecesAfter);
        Preferences file = stored();
        // The file was removed after the screen opened, so -1 means that nothing has been written
        // since. A swipe on either row is expected to leave both keys in the file.
        EXPECT_EQ(file.getInteger("board", -1), c.stores ? c.boardAfter : -1);
        EXPECT_EQ(file.getInteger("chess", -1), c.stores ? c.piecesAfter : -1);
    }
}

TEST_F(SettingTest, AStepSlidesScalesAndFadesInHalfASecond) {
    Layer* boards = setting->boardCarousel.get();
    swipeBoards(-100);
    step(0.25f);
    // Halfway through the step the layer has covered about 48 of the 96 units between two sets.
    EXPECT_NEAR(boards->position().x, -0.1f * kW, 2);
    EXPECT_GT(preview(boards, 4)->scale(), 0.6f * 0.75f);
    EXPECT_LT(preview(boards, 4)->scale(), 0.75f);
    // Set 5 was hidden and becomes the new right neighbour, while set 2 stops being the left one
    // and fades out.
    EXPECT_GT(preview(boards, 5)->opacity(), 0);
    EXPECT_LT(preview(boards, 2)->opacity(), 100);
    step(0.25f);
    EXPECT_FLOAT_EQ(boards->position().x, -0.2f * kW);
    EXPECT_FLOAT_EQ(preview(boards, 4)->scale(), 0.75f);
    EXPECT_EQ(preview(boards, 4)->opacity(), 255);
    EXPECT_FLOAT_EQ(preview(boards, 3)->scale(), 0.75f * 0.6f);
    EXPECT_EQ(preview(boards, 3)->opacity(), 100);
    EXPECT_EQ(preview(boards, 5)->opacity(), 100);
    EXPECT_EQ(preview(boards, 2)->opacity(), 0);
    // The piece row did not move.
    EXPECT_EQ(setting->pieceCarousel->position(), (Vec2{0, 0}));
}

TEST_F(SettingTest, QuickSwipesEndOnASet) {
    Layer* boards = setting->boardCarousel.get();
    // Each swipe arrives 0.1 s into the half-second step of the one before. The style goes 3, 4,
    // 5, 4, 5, so the layer must rest two places from where it began, at -2 * 96 = -192, with no
    // offset left over from the interrupted slides.
    swipeBoards(-100);
    step(0.1f);
    swipeBoards(-100);
    step(0.1f);
    swipeBoards(100);
    step(0.1f);
    swipeBoards(-100);
    step(1);
    EXPECT_EQ(setting->boardStyle, 5);
    EXPECT_FLOAT_EQ(boards->position().x, -0.4f * kW);
    EXPECT_EQ(shownSet(boards), 5);
    // Checks all eight sets, since an interrupted fade could leave one outside the visible three
    // partly opaque.
    for (int set = 1; set <= 8; ++set)
        EXPECT_EQ(preview(boards, set)->opacity(), set == 5                 ? 255
                                                   : std::abs(set - 5) == 1 ? 100
                                                                            : 0)
            << set;
}

TEST_F(SettingTest, TheSwitchesStoreTheirPreferences) {
    tapAndFrame(toggleAt(6)->position());
    EXPECT_EQ(toggleAt(6)->selectedIndex(), 0);
    // The fallback is the opposite of the expected value here and in the checks below, so a key
    // missing from the file fails the test.
    EXPECT_FALSE(stored().getBool("tips", true));
    EXPECT_EQ(sound.count("effect button.wav"), 1);

    tapAndFrame(toggleAt(5)->position());
    EXPECT_EQ(toggleAt(5)->selectedIndex(), 0);
    EXPECT_FALSE(stored().getBool("Music", true));
    // The last recorded call is the pause, so the button's click has to come before it.
    EXPECT_EQ(sound.calls.back(), "pause");

    tapAndFrame(toggleAt(4)->position());
    EXPECT_EQ(toggleAt(4)->selectedIndex(), 0);
    EXPECT_FALSE(stored().getBool("Sound", true));
    // Three switches tapped and three clicks heard: the tap that turns the sound off still makes
    // its own.
    EXPECT_EQ(sound.count("effect button.wav"), 3);
    // Sound off: switching tips back on is silent.
    tapAndFrame(toggleAt(6)->position());
    EXPECT_TRUE(stored().getBool("tips", false));
    EXPECT_EQ(sound.count("effect button.wav"), 3);

    // A new screen shows what was stored.
    ASSERT_NE(open({kW, kH}), nullptr);
    EXPECT_EQ(toggleAt(4)->selectedIndex(), 0);
    EXPECT_EQ(toggleAt(5)->selectedIndex(), 0);
    EXPECT_EQ(toggleAt(6)->selectedIndex(), 1);
}

TEST_F(SettingTest, LanguageItemsSwitchTheTablesOfLaterScreens) {
    std::string chineseTitle = setting->text("differ");
    MenuItemLabel* en = language(Setting::kEnglishTag);
    MenuItemLabel* ch = language(Setting::kChineseTag);
    // A point just inside the lower left corner hits the item wherever its anchor lies.
    Vec2 onEnglish = en->boundingBox().origin + Vec2{2, 2};
    tapAndFrame(onEnglish);
    // The stored language is 0 for English and 1 for Chinese.
    EXPECT_EQ(stored().getInteger("language", -1), 0);
    EXPECT_FALSE(en->isEnabled());
    EXPECT_EQ(en->label()->color(), (Color3B{0, 0, 0}));
    EXPECT_TRUE(ch->isEnabled());
    EXPECT_EQ(ch->label()->color(), (Color3B{200, 200, 200}));
    // The current language's item takes no taps.
    tapAndFrame(onEnglish);
    EXPECT_FALSE(en->isEnabled());
    EXPECT_EQ(stored().getInteger("language", -1), 0);
    // What is on screen keeps its language; the next screen is in English.
    auto titleOf = [this](Setting* s) {
        // The percentage label stands at the same height as the first row's title, but its anchor
        // is {0.5, 0}; the anchor check tells them apart. Since rowY reads the setting member, s
        // has to be the screen currently open.
        for (auto& c : s->children())
            if (auto* l = dynamic_cast<Label*>(c.get());
                l && l->position().y == rowY(1) && l->anchorPoint() == Vec2{0, 0})
                return l->string();
        return std::string();
    };
    EXPECT_EQ(titleOf(setting), chineseTitle);
    ASSERT_NE(open({kW, kH}), nullptr);
    EXPECT_EQ(titleOf(setting), "Strength");
    EXPECT_FALSE(language(Setting::kEnglishTag)->isEnabled());
    tapAndFrame(language(Setting::kChineseTag)->boundingBox().origin + Vec2{2, 2});
    EXPECT_EQ(stored().getInteger("language", -1), 1);
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(SettingTest, HomeAndBackReturnToTheMainMenuSilently) {
    tapAndFrame({0.15f * kW, 0.95f * kH});
    EXPECT_NE(screenOf<Main>(Director::shared().runningScene()), nullptr);
    ASSERT_NE(open({kW, kH}), nullptr);
    Director::shared().handleBackKey();
    // The back key only asks for the change of scene; the test runs one frame before it looks at
    // the running scene.
    Director::shared().tick(1.f / 60);
    EXPECT_NE(screenOf<Main>(Director::shared().runningScene()), nullptr);
    EXPECT_TRUE(sound.calls.empty());
}

TEST_F(SettingTest, TheMainMenuOpensTheSettings) {
    Director::shared().replaceScene(Main::scene());
    Director::shared().tick(1.f / 60);
    tapAndFrame({0.3f * kW, 0.35f * kH});
    auto* opened = screenOf<Setting>(Director::shared().runningScene());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->setup.mode, 0);
    Director::shared().handleMenuKey();  // does nothing here
    Director::shared().tick(1.f / 60);
    // The same pointer as before shows that the menu key neither left the screen nor rebuilt it.
    EXPECT_EQ(screenOf<Setting>(Director::shared().runningScene()), opened);
}

// Stands in for the game layer: records each reload with the sets it would draw, and
// counts the presses of a button of its own.
class Game : public CSLayer, public SettingHost {
  public:
    void addButton(Vec2 at) {
        auto menu = Menu::create();
        auto button = MenuItemSprite::create(Sprite::createWithFrameName("ic_home.png"), nullptr,
                                             [this](MenuItem*) { ++presses; });
        button->setPosition(at);
        menu->addChild(button);
        addChild(menu, 1);
    }
    void reload() override {
        // Packs both styles into one number, board in the tens and pieces in the units, so 42
        // means board 4 with pieces 2.
        reloads.push_back(prefs::boardStyle() * 10 + prefs::pieceStyle());
        // The host takes its own keys and touches back on reload; the overlay test turns the
        // game's keys off first and expects them on again after closing.
        setKeypadEnabled(true);
        registerTouch(0, true);
    }
    std::vector<int> reloads;
    int presses = 0;
};

TEST_F(SettingTest, TheOverlayWaitsParkedAndHandsBackToTheGame) {
    auto scene = Scene::create();
    auto game = std::make_shared<Game>();
    ASSERT_TRUE(game->init());
    // The overlay is given no pointer to the game in this test; the two share only the scene and
    // these tags.
    scene->addChild(game, 0, Setting::kGameLayerTag);
    // A button of the game where the overlay has its tips switch, there first.
    Vec2 tipsSwitch = toggleAt(6)->position();
    game->addButton(tipsSwitch);
    ChessBoard record;
    record.mode = 1;
    auto overlay = Setting::create(record);
    ASSERT_NE(overlay, nullptr);
    setting = overlay.get();  // what the helpers look at
    scene->addChild(overlay, 1, Setting::kOverlayTag);
    Director::shared().replaceScene(scene);
    Director::shared().tick(1.f / 60);
    auto& td = Director::shared().touchDispatcher();

    // Parked: off screen, deaf to touches and keys.
    EXPECT_EQ(overlay->position(), Setting::kParked);
    EXPECT_TRUE(overlay->isParked());
    EXPECT_FALSE(td.hasHandler(overlay.get()));
    EXPECT_FALSE(overlay->isKeypadEnabled());
    Touch onBoards;
    onBoards.location = {kOnBoards, rowY(2)};
    // Calls the layer directly, past the dispatcher, so the refusal must come from the parked
    // overlay itself and not merely from its missing registration.
    EXPECT_FALSE(overlay->touchBegan(onBoards));

    // Shown by the game, it takes the swipes, its switches and the back key; the game's
    // button under a switch takes nothing.
    game->setKeypadEnabled(false);
    overlay->present();
    EXPECT_EQ(overlay->position(), (Vec2{0, 0}));
    EXPECT_TRUE(td.hasHandler(overlay.get()));
    tapAndFrame(tipsSwitch);
    // The game's button was there first, yet the overlay above it must swallow the touch.
    EXPECT_EQ(game->presses, 0);
    EXPECT_FALSE(prefs::tips());
    swipeBoards(-100);
    swipePieces(-100);
    step(Setting::kStepSeconds);
    Director::shared().handleBackKey();
    // Checked before any frame runs: closing the overlay calls reload at once, exactly once, and
    // after the swiped styles are already readable from the preferences.
    EXPECT_EQ(game->reloads, (std::vector<int>{42}));
    EXPECT_TRUE(overlay->isParked());
    EXPECT_FALSE(td.hasHandler(overlay.get()));
    EXPECT_FALSE(overlay->isKeypadEnabled());
    EXPECT_TRUE(game->isKeypadEnabled());
    // Runs a frame so that a scene change requested by the back key would show; over a game,
    // closing must stay within the same scene.
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(Director::shared().runningScene(), scene.get());
    tapAndFrame(tipsSwitch);
    // With the overlay parked again, the same tap reaches the game's button.
    EXPECT_EQ(game->presses, 1);

    // Shown again it keeps its rows; its home button closes it too.
    overlay->present();
    EXPECT_EQ(overlay->boardStyle, 4);
    EXPECT_EQ(shownSet(overlay->boardCarousel.get()), 4);
    tapAndFrame({0.15f * kW, 0.95f * kH});
    // The second 42 comes from the home button, which closes through the same reload as the back
    // key although no style has changed since.
    EXPECT_EQ(game->reloads, (std::vector<int>{42, 42}));
    EXPECT_TRUE(overlay->isParked());
    EXPECT_EQ(Director::shared().runningScene(), scene.get());
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(sound.count("effect button.wav"), 1);  // the tips switch
}

}  // namespace
