/*
 * Tests how a touch is offered to handlers and who hears the rest of it, first with plain nodes,
 * then through menus. Pads write to a shared log, so its order shows the order of delivery and an
 * absent entry shows that a touch was swallowed or declined. A handler that claims the start of a
 * touch gets its moves and end; one that declines hears no more of it. The last test covers only
 * label item colours and sends no touches.
 */
#include <gtest/gtest.h>

#include "platform/menu.h"
#include "platform/scene.h"
#include "tests/fixtures/director_fixture.h"

using namespace platform;

namespace {
// Claims touches inside its bounding box and records what it was told.
class Pad : public Node {
  public:
    Pad(std::string name, std::vector<std::string>* log, bool claimAll = false)
        : name_(std::move(name)), log_(log), claimAll_(claimAll) {
        setContentSize({100, 100});
        // With the corner as anchor and no position set, a pad covers 0..100 on both axes.
        setAnchorPoint({0, 0});
    }
    bool touchBegan(Touch& t) override {
        // A pad that claims everything ignores its bounds but still logs the touch.
        bool mine = claimAll_ || boundingBox().contains(t.location);
        log_->push_back(name_ + (mine ? " began" : " declined"));
        return mine;
    }
    void touchMoved(Touch&) override { log_->push_back(name_ + " moved"); }
    void touchEnded(Touch&) override { log_->push_back(name_ + " ended"); }

  private:
    std::string name_;
    // Not owned: the vector belongs to the test and must outlive the pad's last touch. Sharing one
    // vector keeps entries from different pads in order.
    std::vector<std::string>* log_;
    bool claimAll_;
};
}  // namespace

TEST_F(DirectorTest, HandlersAreAskedByPriorityAndSwallowingHidesTheTouch) {
    std::vector<std::string> log;
    auto low = std::make_shared<Pad>("screen", &log, true);
    auto mid = std::make_shared<Pad>("control", &log);
    auto first = std::make_shared<Pad>("watcher", &log, true);
    scene->addChild(low);
    scene->addChild(mid);
    scene->addChild(first);
    // Lower numbers are asked first, so the order is watcher, control, screen, the reverse of how
    // they were added to the scene. The second argument says whether a claimed touch is swallowed:
    // the watcher claims without swallowing, so the control is still asked.
    low->registerTouch(0, false);
    mid->registerTouch(-10, true);
    first->registerTouch(-20, false);

    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(1, {50, 50});  // inside the control: swallowed there
    td.touchMoved(1, {60, 60});
    td.touchEnded(1, {60, 60});
    EXPECT_EQ(log, (std::vector<std::string>{"watcher began", "control began", "watcher moved",
                                             "control moved", "watcher ended", "control ended"}));
    log.clear();
    td.touchBegan(2, {300, 300});  // outside: the control declines, the screen gets it
    td.touchEnded(2, {300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"watcher began", "control declined", "screen began",
                                             "watcher ended", "screen ended"}));
}

TEST_F(DirectorTest, RemovedNodeGetsNoMoreTouchesEvenMidTouch) {
    std::vector<std::string> log;
    auto pad = std::make_shared<Pad>("pad", &log, true);
    scene->addChild(pad);
    pad->registerTouch(0, true);
    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(1, {10, 10});
    // The test's own pointer keeps the pad alive, so the silence that follows comes from its
    // removal from the scene, not from its destruction.
    pad->removeFromParent();
    td.touchMoved(1, {20, 20});
    td.touchEnded(1, {20, 20});
    td.touchBegan(2, {10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"pad began"}));
    EXPECT_FALSE(td.hasHandler(pad.get()));

    // Coming back into the running scene registers it again.
    scene->addChild(pad);
    td.touchBegan(3, {10, 10});
    EXPECT_EQ(log.back(), "pad began");
}

TEST_F(DirectorTest, MenuTakesTouchesOnItsItemsBeforeTheLayer) {
    std::vector<std::string> log;
    auto layer = Layer::create();
    scene->addChild(layer);
    auto screen = std::make_shared<Pad>("screen", &log, true);
    layer->addChild(screen);
    // Claims whatever the menu lets through, so an empty log means the menu swallowed the touch.
    screen->registerTouch(0, false);

    int pressed = 0, toggled = 0;
    auto menu = Menu::create();
    // Serves only as the item's picture and size. It is never registered for touches, so it logs
    // nothing itself.
    auto button = std::make_shared<Pad>("pic", &log);
    auto item = MenuItemSprite::create(button, nullptr, [&](MenuItem*) { ++pressed; });
    item->setPosition({240, 400});  // centre anchor: covers 190..290 x 350..450
    menu->addChild(item);
    auto off = MenuItemSprite::create(std::make_shared<Pad>("off", &log), nullptr, {});
    auto on = MenuItemSprite::create(std::make_shared<Pad>("on", &log), nullptr, {});
    // The two inner items have empty callbacks; a tap on the toggle is counted by the toggle's own
    // callback.
    auto toggle = MenuItemToggle::create({off, on}, [&](MenuItem*) { ++toggled; });
    toggle->setPosition({100, 100});
    menu->addChild(toggle);
    layer->addChild(menu);

    tap({240, 400});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.empty());  // swallowed by the menu

    // Pressing an item and releasing elsewhere activates nothing.
    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(5, {240, 400});
    // The finger leaves the item before the release, so the press is dropped, though the menu
    // keeps the touch and the screen hears nothing.
    td.touchMoved(5, {10, 790});
    td.touchEnded(5, {10, 790});
    EXPECT_EQ(pressed, 1);

    tap({100, 100});
    tap({100, 100});
    tap({100, 100});
    EXPECT_EQ(toggled, 3);
    // Starting at 0, three taps over two items give 1, 0, 1.
    EXPECT_EQ(toggle->selectedIndex(), 1);

    item->setEnabled(false);
    tap({240, 400});
    EXPECT_EQ(pressed, 1);
    // A disabled item no longer claims the touch, so it reaches the screen. These are the log's
    // only entries, so the earlier taps on the button and the toggle were all swallowed.
    EXPECT_EQ(log, (std::vector<std::string>{"screen began", "screen ended"}));

    menu->setEnabled(false);
    log.clear();
    tap({100, 100});
    EXPECT_EQ(toggled, 3);
    // Disabling the whole menu lets the touch through even over an enabled item: one "began" and
    // one "ended".
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(DirectorTest, LabelItemShowsItsColourWhileEnabledAndTheDisabledOneOtherwise) {
    auto label = Label::create("EN", "Verdana", 40);
    auto item = MenuItemLabel::create(label, {});
    EXPECT_EQ(label->color(), (Color3B{255, 255, 255}));
    item->setEnabled(false);
    EXPECT_EQ(label->color(), (Color3B{126, 126, 126}));

    // The item is disabled here, so this colour is only remembered, while the disabled colour set
    // next shows at once. Enabling the item brings the remembered one back.
    item->setColor({200, 200, 200});
    item->setDisabledColor({0, 0, 0});
    EXPECT_EQ(label->color(), (Color3B{0, 0, 0}));
    item->setEnabled(true);
    EXPECT_EQ(label->color(), (Color3B{200, 200, 200}));
    // The label starts in its own colour.
    auto red = Label::create("CH", "Verdana", 40);
    red->setColor({255, 0, 0});
    EXPECT_EQ(MenuItemLabel::create(red, {})->color(), (Color3B{255, 0, 0}));
}
