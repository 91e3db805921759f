/*
 * Gives screens a shared set-up and node builders that size what they return by one rectangle.
 * init loads the texts, measures the window and turns its resource class into the scales and
 * search paths, so a screen has to run it before it builds nodes. The drawing methods then pass
 * their nodes through applySizing or scale them by imageScale directly. The two sound toggles
 * change the stored preference and flush at once, and playEffect reads that preference at each
 * call.
 */
#include "app/cs_layer.h"

#include "app/keys.h"
#include "app/prefs.h"
#include "app/resource_class.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/plist.h"
#include "platform/resources.h"
#include "platform/sound.h"

using namespace platform;

bool CSLayer::init() {
    // The table is read by its full path, so it needs none of the search paths set below.
    reloadTexts();
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    winSize = Director::shared().winSize();
    // A 640x960 window is exactly 2:3 and takes the narrow branch: 640 is over 320 but not over
    // 640, so it gets "-hd", resScale 2 and imageScale 640/640 = 1.
    ResourceClass rc = chooseResourceClass(winSize);
    resSuffix = rc.suffix;
    resScale = rc.resScale;
    imageScale = rc.imageScale;
    const std::string& root = paths().resourceDir;
    Resources::shared().setSearchPaths({root + "/" + rc.folder, root + "/common", root + "/fonts"});
    return true;
}

void CSLayer::reloadTexts() {
    int language = prefs::language();
    // The table does not depend on the resource class: it lives in the common folder.
    texts = readPlistDict(paths().resourceDir + "/common/" + texts::tableName(language));
}

// An entry that exists but holds no string is handled as a missing one.
std::string CSLayer::text(const std::string& key) const {
    auto it = texts.find(key);
    if (it == texts.end() || !it->second.isString()) {
        log("text %s missing", key.c_str());
        return key;
    }
    return it->second.asString();
}

// Each side is scaled on its own, so an image 200 wide in a rectangle of 400 by 0 gets scale 2
// across and imageScale down. The content size is tested too, because an empty node would
// otherwise divide by zero.
void CSLayer::applySizing(Node& node, Rect rect) const {
    Size c = node.contentSize();
    node.setScaleX(rect.size.width > 0 && c.width > 0 ? rect.size.width / c.width : imageScale);
    node.setScaleY(rect.size.height > 0 && c.height > 0 ? rect.size.height / c.height : imageScale);
    node.setPosition(rect.origin);
}

SpritePtr CSLayer::image(const std::string& name, bool fromSheet) const {
    return fromSheet ? Sprite::createWithFrameName(name) : Sprite::create(name);
}

SpritePtr CSLayer::drawImage(const std::string& name, Rect rect, bool fromSheet) {
    SpritePtr s = image(name, fromSheet);
    applySizing(*s, rect);
    return s;
}

LabelPtr CSLayer::drawLabels(const std::string& text, const std::string& font, Vec2 point,
                             float factor) {
    // The font size is fixed at 40 and the scale sets the drawn size: imageScale 1.5 with factor
    // 0.5 gives 0.75, the look of size 30.
    LabelPtr l = Label::create(text, font, 40);
    l->setScale(imageScale * factor);
    l->setPosition(point);
    return l;
}

// contentSize is unscaled, so the drawn width is content times scale. A label 400 wide at scale
// 0.5 draws 200; with room for 150 its scale becomes 0.5 * 150 / 200 = 0.375. A width of 0 is left
// alone, which keeps the division valid.
void CSLayer::fitWidth(Label& label, float room) {
    const float width = label.contentSize().width * label.scale();
    if (width > room && width > 0) label.setScale(label.scale() * room / width);
}

std::shared_ptr<MenuItemLabel> CSLayer::drawMenuItemLabel(const std::string& text,
                                                          const std::string& font,
                                                          MenuCallback callback, Rect rect) {
    LabelPtr l = Label::create(text, font, 40);
    l->setScale(resScale * 0.5f);
    auto item = MenuItemLabel::create(l, std::move(callback));
    // This scales the item and not the label, which keeps the scale set above.
    applySizing(*item, rect);
    return item;
}

std::shared_ptr<MenuItemSprite> CSLayer::drawMenuItemSprite(const std::string& normal,
                                                            const std::string& pressed,
                                                            MenuCallback callback, Rect rect,
                                                            bool fromSheet) {
    auto item = MenuItemSprite::create(image(normal, fromSheet), image(pressed, fromSheet),
                                       std::move(callback));
    applySizing(*item, rect);
    return item;
}

std::shared_ptr<MenuItemToggle> CSLayer::drawMenuItemToggle(const std::string& off,
                                                            const std::string& on,
                                                            MenuCallback callback, Rect rect,
                                                            bool fromSheet) {
    auto offItem = MenuItemSprite::create(image(off, fromSheet), nullptr, {});
    auto onItem = MenuItemSprite::create(image(on, fromSheet), nullptr, {});
    // Order matters here: the off face comes first and the on face second. The callback belongs to
    // the toggle, and the two faces get empty ones.
    auto item = MenuItemToggle::create({offItem, onItem}, std::move(callback));
    applySizing(*item, rect);
    return item;
}

void CSLayer::playEffect(const std::string& name) {
    // The qualified name is the stored switch; the plain sound() below is the platform's player.
    if (!prefs::sound()) return;
    sound().playEffect(Resources::shared().fullPath(name));
}

void CSLayer::musicCallBack(MenuItem*) {
    playEffect("button.wav");
    bool on = prefs::music();
    // The branch tests the state before the flip. Music is paused and not stopped, so that a later
    // press can resume the same track.
    if (on)
        sound().pauseMusic();
    else
        sound().resumeMusic();
    prefs::setMusic(!on);
    prefs::flush();
}

void CSLayer::voiceCallBack(MenuItem*) {
    // The click comes before the flip, so switching effects off is still heard and switching them
    // on is silent.
    playEffect("button.wav");
    prefs::setSound(!prefs::sound());
    prefs::flush();
}

ScenePtr CSLayer::sceneWith(std::shared_ptr<Node> layer) {
    auto scene = Scene::create();
    if (layer) scene->addChild(std::move(layer));
    return scene;
}
