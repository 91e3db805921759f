/*
 * Opens the info screen on string tables written for the test and checks its layout, its
 * scrolling, its language and the two ways back to the main menu. The fixture's open writes both
 * tables, stores the language, runs the scene through the director and then picks the scroll view
 * and its two labels out of the tree. The tests measure those labels in screen coordinates, where
 * y grows upwards.
 */
#include "info/info.h"

#include <gtest/gtest.h>

#include "platform/scroll_view.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/screen_stand_ins.h"

using namespace platform;

namespace {

// On 480 x 800, s r = 1.5: the font is 25.5 points, so with the test's text metrics a
// line is 25.5 high; the view is 800 - 97.5 high.
constexpr float kW = 480, kH = 800, kSR = 1.5f, kLine = 17 * kSR, kView = kH - 65 * kSR;

class InfoTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        loadSheet();
    }
    // Both tables with their own info texts of `lines` lines, then the screen.
    Info* open(int lines, int language = 1) {
        std::string info = "first line";
        for (int i = 1; i < lines; ++i) info += "\nline " + std::to_string(i + 1);
        // The two tables differ only in the prefix, "EN " in table 0 and "CH " in table 1, so the
        // text on screen tells which one was read.
        for (int l : {0, 1})
            dir.write("common/string_0" + std::to_string(l) + ".xml",
                      "<plist><dict><key>info</key><string>" + std::string(l ? "CH " : "EN ") +
                          info + "</string><key>devinfo</key><string>dev\nsite</string>" +
                          "</dict></plist>");
        Preferences::shared().setInteger("language", language);
        Director::shared().replaceScene(Info::scene());
        // A replaced scene takes over during a frame, so one tick has to pass before runningScene
        // gives the info screen.
        Director::shared().tick(1.f / 60);
        screen = screenOf<Info>(Director::shared().runningScene());
        if (!screen) return nullptr;
        view = dynamic_cast<ScrollView*>(screen->getChildByTag(Info::kScrollTag));
        for (auto& c : view->container()->children()) {
            // The labels are told apart by alignment alone: the left-aligned one is the info text
            // and any other is taken as the developer text. Each child of the container has to be
            // a Label for this to work.
            auto* l = dynamic_cast<Label*>(c.get());
            (l->style().align == TextAlign::Left ? infoText : devText) = l;
        }
        return screen;
    }
    // Where a label's top edge is on screen.
    float topOnScreen(Label* l) { return l->convertToWorldSpace({0, l->contentSize().height}).y; }

    // These pointers own nothing. They belong to the scene on show and are set afresh by each call
    // of open.
    Info* screen = nullptr;
    ScrollView* view = nullptr;
    Label *infoText = nullptr, *devText = nullptr;
};

TEST_F(InfoTest, ShortTextsShowWholeWithTheInfoAtTheTop) {
    ASSERT_NE(open(3), nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(infoText, nullptr);
    ASSERT_NE(devText, nullptr);
    EXPECT_EQ(screen->zOrder(), 0);
    EXPECT_EQ(view->zOrder(), 2);
    EXPECT_EQ(view->position(), (Vec2{0, 0}));
    EXPECT_EQ(view->viewSize(), (Size{kW, kView}));
    EXPECT_EQ(view->direction(), ScrollDirection::Vertical);
    EXPECT_EQ(infoText->string(), "CH first line\nline 2\nline 3");
    EXPECT_EQ(infoText->style().font, "Georgia-BoldItalic");
    EXPECT_FLOAT_EQ(infoText->style().size, kLine);
    EXPECT_FLOAT_EQ(infoText->style().boxWidth, kW - 5 * kSR);
    EXPECT_FLOAT_EQ(devText->style().boxWidth, kW);
    EXPECT_EQ(devText->style().align, TextAlign::Center);
    EXPECT_EQ(infoText->color(), (Color3B{0, 0, 0}));
    // Content: the info text, a gap of 10 s r, the developer text.
    float hi = 3 * kLine, hd = 2 * kLine;
    // With three and two lines this is 76.5 + 51 + 15 = 142.5, far less than the view's 702.5.
    EXPECT_FLOAT_EQ(view->contentSize().height, hi + hd + 10 * kSR);
    EXPECT_FLOAT_EQ(infoText->convertToWorldSpace({0, 0}).x, 5 * kSR);
    EXPECT_FLOAT_EQ(devText->convertToWorldSpace({0, 0}).x, 0);
    // Content shorter than the view still hangs from its top edge: the info text starts at 702.5
    // and the developer text at 702.5 - 76.5 - 15 = 611.
    EXPECT_FLOAT_EQ(topOnScreen(infoText), kView);
    EXPECT_FLOAT_EQ(topOnScreen(devText), kView - hi - 10 * kSR);
}

TEST_F(InfoTest, ALongTextOpensOnItsFirstLinesAndScrollsToTheDeveloperText) {
    ASSERT_NE(open(60), nullptr);
    float content = 62 * kLine + 10 * kSR;
    ASSERT_GT(content, kView);
    // The offset is negative while the top of a long text shows: the content is 62 * 25.5 + 15 =
    // 1596 high, so it opens at 702.5 - 1596 = -893.5 and rises to 0 at the end of the text.
    EXPECT_FLOAT_EQ(view->contentOffset().y, kView - content);
    EXPECT_FLOAT_EQ(topOnScreen(infoText), kView);
    // Drag the text up until it stops: the developer text ends at the view's bottom.
    auto& td = Director::shared().touchDispatcher();
    // One drag moves the finger 500 points, so it takes more than one to cover 893.5; the extra
    // drags push against the end. The pauses let the movement settle before the offset is read.
    for (int drag = 0; drag < 5; ++drag) {
        td.touchBegan(1, {200, 100});
        for (float y = 120; y <= 600; y += 20) td.touchMoved(1, {200, y});
        td.touchEnded(1, {200, 600});
        step(0.5f);
    }
    step(2);
    EXPECT_FLOAT_EQ(view->contentOffset().y, 0);
    EXPECT_FLOAT_EQ(devText->convertToWorldSpace({0, 0}).y, 0);
}

TEST_F(InfoTest, TextsFollowTheStoredLanguage) {
    ASSERT_NE(open(1, 0), nullptr);
    EXPECT_EQ(infoText->string(), "EN first line");
    ASSERT_NE(open(1, 1), nullptr);
    EXPECT_EQ(infoText->string(), "CH first line");
}

TEST_F(InfoTest, HomeAndBackClickAndReturnToTheMainMenu) {
    ASSERT_NE(open(1), nullptr);
    // This is (72, 760), above the scroll view's top edge at 702.5, so the tap does not land on
    // the texts.
    tapAndFrame({0.15f * kW, 0.95f * kH});
    EXPECT_EQ(standInScreen(), "main menu");
    EXPECT_EQ(sound.count("effect button.wav"), 1);
    ASSERT_NE(open(1), nullptr);
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    EXPECT_EQ(standInScreen(), "main menu");
    // The count runs on from the tap on home above, so the back key adds the second click.
    EXPECT_EQ(sound.count("effect button.wav"), 2);
}

}  // namespace
