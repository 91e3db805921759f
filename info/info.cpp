/*
 * Builds the whole screen from init: background and top bar, then a home button, then two labels
 * stacked in a scroll view. Positions and sizes derive from winSize, imageScale and resScale, so
 * these must hold their values once CSLayer::init returns. Button and back key end in one handler
 * that replaces the scene.
 */
#include "info/info.h"

#include "app/screens.h"
#include "platform/director.h"
#include "platform/scroll_view.h"

using namespace platform;

namespace {
constexpr Color3B kBlack{0, 0, 0};
}

ScenePtr Info::scene() { return sceneWith(create()); }

std::shared_ptr<Info> Info::create() { return createScreen<Info>(); }

bool Info::init() {
    setTouchEnabled(true);
    if (!CSLayer::init()) return false;
    addBg();
    opinionShow();
    return true;
}

void Info::addBg() {
    float W = winSize.width, H = winSize.height, sr = imageScale * resScale;
    addChild(drawImage("topbar.png", {{0.5f * W, H - 30 * sr}, {W, 60 * sr}}, false), 1);
    addChild(LayerColor::create({236, 232, 232, 255}), 0);
}

void Info::opinionShow() {
    float W = winSize.width, H = winSize.height, side = 35 * imageScale * resScale;
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    addChild(menu, 1, kMenuTag);
    menu->addChild(drawMenuItemSprite(
        "ic_home.png", "ic_home.png", [this](MenuItem* m) { backCallBack(m); },
        {{0.15f * W, 0.95f * H}, {side, side}}, true));
    addScoll();
}

void Info::addScoll() {
    float W = winSize.width, H = winSize.height, sr = imageScale * resScale;
    float fontSize = 17 * sr, margin = 5 * sr, gap = 10 * sr;
    auto info = Label::create(text("info"), "Georgia-BoldItalic", fontSize, {W - margin, 0},
                              TextAlign::Left);
    auto dev =
        Label::create(text("devinfo"), "Georgia-BoldItalic", fontSize, {W, 0}, TextAlign::Center);
    info->setColor(kBlack);
    dev->setColor(kBlack);
    float hi = info->contentSize().height, hd = dev->contentSize().height;
    // The offset set below is the view's height minus this: a view of 700 with content of 1000
    // gets -300, shorter content of 400 gets +300.
    float contentHeight = hi + hd + gap;

    // Leaves 60 * sr for the top bar and 5 * sr free beneath it.
    auto view = ScrollView::create({W, H - 65 * sr});
    view->setDirection(ScrollDirection::Vertical);
    view->setPosition({0, 0});
    view->setContentSize({W, contentHeight});
    // Content y grows upward, so info hangs by its top edge from contentHeight while dev stands on
    // 0.
    info->setAnchorPoint({0, 1});
    info->setPosition({margin, contentHeight});
    dev->setAnchorPoint({0, 0});
    dev->setPosition({0, 0});
    view->container()->addChild(info);
    view->container()->addChild(dev);
    // The top of the content at the top of the view.
    view->setContentOffset({0, view->viewSize().height - contentHeight});
    addChild(view, 2, kScrollTag);
}

// Ignores its argument, which lets the back key pass nullptr.
void Info::backCallBack(MenuItem*) {
    playEffect("button.wav");
    Director::shared().replaceScene(screens::mainMenu());
}

void Info::keyBackClicked() { backCallBack(nullptr); }
