#include "settings/setting.h"

#include <gtest/gtest.h>

#include "app/prefs.h"
#include "app/strength.h"
#include "platform/slider.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/screen_stand_ins.h"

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
    // The style rows' card: the board row's box within the window.
    Rect card() const {
        Rect box = setting->getChildByTag(Setting::kBoardRowTag)->boundingBox();
        const float left = std::max(box.minX(), 0.f);
        return {{left, box.minY()},
                {std::min(box.maxX(), setting->winSize.width) - left, box.size.height}};
    }
    // Where a carousel shows its chosen set, and the distance between two sets.
    float carouselX() const { return card().minX() + 0.7f * card().size.width; }
    float pitch() const { return 0.2f * card().size.width; }
    // The set shown at the carousel's centre once it has come to rest.
    int shownSet(Layer* carousel) {
        for (auto& p : carousel->children())
            if (std::abs(p->position().x + carousel->position().x - carouselX()) < 0.01f &&
                p->opacity() == 255)
                return p->tag();
        return 0;
    }
    std::string levelShown() const { return setting->percentLabel->string(); }
    // What the label shows for a rating and its word, and for full strength its depth.
    std::string level(int rating, const char* word, int depth = 0) const {
        std::string shown = std::to_string(rating) + " \u00b7 " + setting->text(word);
        if (depth) shown += " \u00b7 " + setting->text("depth") + " " + std::to_string(depth);
        return shown;
    }
    MenuItemToggle* toggleAt(int row) {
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
    // Full strength at depth 15, the row's last level.
    EXPECT_EQ(slider()->value(), slider()->maximumValue());
    EXPECT_EQ(levelShown(), level(strength::levelOf(15).rating, "master", 15));
    for (int row : {4, 5, 6}) {
        ASSERT_NE(toggleAt(row), nullptr) << row;
        EXPECT_EQ(toggleAt(row)->selectedIndex(), 1) << row;
    }
    ASSERT_NE(language(Setting::kChineseTag), nullptr);
    ASSERT_NE(language(Setting::kEnglishTag), nullptr);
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

// At every size the seven cards lie between the titled top bar and the bottom edge, and
// what each card holds lies inside it.
TEST_F(SettingTest, EveryRowFitsInItsCardAtEverySize) {
    for (Size win : {Size{320, 480}, Size{480, 800}, Size{768, 1024}})
        for (int language : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << win.width << "x" << win.height << " language " << language);
            prefs::setLanguage(language);
            prefs::flush();
            ASSERT_NE(open(win), nullptr);
            const float W = win.width, H = win.height;
            const float sr = setting->imageScale * setting->resScale;
            const float topBar = H - 60 * sr;
            std::vector<Rect> cards;
            std::vector<Label*> labels;
            Rect panel;
            for (auto& node : setting->children()) {
                if (auto* label = dynamic_cast<Label*>(node.get())) labels.push_back(label);
                auto* sprite = dynamic_cast<Sprite*>(node.get());
                if (!sprite || sprite->zOrder() != 0) continue;
                const Rect box = sprite->boundingBox();
                if (box.size.width > W) {
                    panel = box;
                } else {
                    cards.push_back(box);
                }
            }
            ASSERT_EQ(cards.size(), 7u);
            auto inCard = [&](const Rect& r) {
                for (const Rect& c : cards)
                    if (r.minX() >= std::max(c.minX(), 0.f) && r.maxX() <= std::min(c.maxX(), W) &&
                        r.minY() >= c.minY() && r.maxY() <= c.maxY())
                        return true;
                return false;
            };
            for (size_t i = 0; i < cards.size(); ++i) {
                EXPECT_GE(cards[i].minY(), 0) << i;
                EXPECT_LE(cards[i].maxY(), topBar + 6 * sr) << i;
                if (i) {
                    EXPECT_LE(cards[i].maxY(), cards[i - 1].minY()) << i;
                }
            }
            // The panel behind the rows reaches below the last one.
            EXPECT_LE(panel.minY(), cards.back().minY());
            // The title in the top bar, the other labels in their cards.
            bool titled = false;
            for (Label* label : labels) {
                const Rect r = label->boundingBox();
                if (label->string() == setting->text("maintitle4")) {
                    titled = r.minY() >= topBar && r.maxY() <= H;
                    continue;
                }
                EXPECT_TRUE(inCard(r)) << label->string();
            }
            EXPECT_TRUE(titled);
            for (auto& item : setting->settingsMenu->children()) {
                if (item->position().y > topBar) continue;  // the home button
                EXPECT_TRUE(inCard(item->boundingBox())) << item->tag();
            }
            // The previews that show, and the slider with its thumb at either end.
            for (Layer* carousel : {setting->boardCarousel.get(), setting->pieceCarousel.get()})
                for (auto& preview : carousel->children()) {
                    if (preview->opacity() == 0) continue;
                    EXPECT_TRUE(inCard(preview->boundingBox())) << preview->tag();
                }
            const Rect track = slider()->boundingBox();
            const float thumb = 30 * slider()->scale(), middle = (track.minY() + track.maxY()) / 2;
            const Rect reach{{track.minX() - thumb / 2, middle - thumb / 2},
                             {track.size.width + thumb, thumb}};
            EXPECT_TRUE(inCard(reach));
            // The level stands clear of the thumb, wherever the thumb is.
            EXPECT_GE(setting->percentLabel->boundingBox().minY(), reach.maxY());
        }
}

// The slider goes from the weakest rated level to full strength; the label shows each
// level's rating and word, also on a screen built afterwards.
TEST_F(SettingTest, TheSliderStoresALevelAndTheLabelReadsWhatIsStored) {
    prefs::setLanguage(0);
    prefs::flush();
    ASSERT_NE(open({kW, kH}), nullptr);
    const Rect track = slider()->boundingBox();
    const float y = (track.minY() + track.maxY()) / 2;
    tap({track.minX(), y});
    EXPECT_EQ(levelShown(), "600 \u00b7 beginner");
    EXPECT_EQ(stored().getInteger("diffcult", -1), 600);
    ASSERT_NE(open({kW, kH}), nullptr);
    EXPECT_EQ(levelShown(), "600 \u00b7 beginner");
    EXPECT_EQ(slider()->value(), 0);

    tap({track.maxX(), y});
    EXPECT_EQ(levelShown(), level(strength::levelOf(15).rating, "master", 15));
    EXPECT_EQ(stored().getInteger("diffcult", -1), 15);
    // Every level of the row, each read back by a new screen.
    const auto row = strength::offered();
    const float step = track.size.width / float(row.size() - 1);
    for (size_t i = 0; i < row.size(); ++i) {
        tap({track.minX() + step * float(i), y});
        EXPECT_EQ(stored().getInteger("diffcult", -1), row[i].stored) << i;
        ASSERT_NE(open({kW, kH}), nullptr);
        EXPECT_EQ(slider()->value(), float(i));
        EXPECT_EQ(levelShown(), level(row[i].rating, strength::wordKey(row[i].rating),
                                      row[i].isRated() ? 0 : row[i].stored));
    }
}

// A depth stored by the app before the rated levels keeps its meaning: it is shown with
// its own rating and stays stored until the slider moves.
TEST_F(SettingTest, ADepthStoredBeforeTheLevelsReadsAsThatDepth) {
    prefs::setLanguage(0);
    Preferences::shared().setInteger("diffcult", 7);
    prefs::flush();
    ASSERT_NE(open({kW, kH}), nullptr);
    const strength::Level depth7 = strength::levelOf(7);
    EXPECT_EQ(levelShown(), level(depth7.rating, strength::wordKey(depth7.rating), 7));
    EXPECT_EQ(slider()->value(), float(strength::offeredIndex(depth7)));
    EXPECT_EQ(Preferences::shared().getInteger("diffcult", -1), 7);
    EXPECT_EQ(strength::engineOrders(prefs::strength()).go, "go depth 7");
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
    EXPECT_NEAR(boards->position().x, -pitch() / 2, 2);
    EXPECT_GT(preview(boards, 4)->scale(), 0.6f * 0.75f);
    EXPECT_LT(preview(boards, 4)->scale(), 0.75f);
    EXPECT_GT(preview(boards, 5)->opacity(), 0);
    EXPECT_LT(preview(boards, 2)->opacity(), 100);
    step(0.25f);
    EXPECT_FLOAT_EQ(boards->position().x, -pitch());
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
    swipeBoards(-100);
    step(0.1f);
    swipeBoards(-100);
    step(0.1f);
    swipeBoards(100);
    step(0.1f);
    swipeBoards(-100);
    step(1);
    EXPECT_EQ(setting->boardStyle, 5);
    EXPECT_FLOAT_EQ(boards->position().x, -2 * pitch());
    EXPECT_EQ(shownSet(boards), 5);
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
    Vec2 onEnglish = en->boundingBox().origin + Vec2{2, 2};
    tapAndFrame(onEnglish);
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
        for (auto& c : s->children())
            if (auto* l = dynamic_cast<Label*>(c.get()); l && l->anchorPoint() == Vec2{0, 0})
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
    EXPECT_EQ(standInScreen(), "main menu");
    ASSERT_NE(open({kW, kH}), nullptr);
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(standInScreen(), "main menu");
    EXPECT_TRUE(sound.calls.empty());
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
