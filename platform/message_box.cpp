/*
 * Shows a message over the running scene and logs it. messageBox() puts a layer holding a panel,
 * title, text and "OK" label into the scene, and the layer removes itself when a touch ends. The
 * call returns at once, without waiting for the tap.
 */
#include "platform/message_box.h"

#include <algorithm>

#include "platform/director.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace platform {

namespace {

// Dims the scene, swallows every touch, and goes away on a tap.
class MessageBoxLayer : public LayerColor {
  public:
    MessageBoxLayer(const std::string& message, const std::string& title)
        : LayerColor({0, 0, 0, 120}) {
        Size win = Director::shared().winSize();
        // The smaller ratio makes the panel fit both ways: a 480 by 800 window gives min(1.5,
        // 1.67) = 1.5, so a panel of 384 by 180 at (48, 310), which is centred.
        float unit = std::min(win.width / 320, win.height / 480);
        auto panel = LayerColor::create({245, 245, 245, 255}, {win.width * 0.8f, 120 * unit});
        panel->setPosition({win.width * 0.1f, win.height / 2 - 60 * unit});
        addChild(panel);
        auto t = Label::create(title, "Helvetica", 18 * unit);
        t->setColor({0, 0, 0});
        t->setPosition({panel->contentSize().width / 2, 90 * unit});
        panel->addChild(t);
        auto m = Label::create(message, "Helvetica", 15 * unit,
                               {panel->contentSize().width - 20 * unit, 0});
        m->setColor({40, 40, 40});
        m->setPosition({panel->contentSize().width / 2, 50 * unit});
        panel->addChild(m);
        auto ok = Label::create("OK", "Helvetica", 16 * unit);
        ok->setColor({0, 90, 200});
        ok->setPosition({panel->contentSize().width / 2, 16 * unit});
        panel->addChild(ok);
        registerTouch(TouchDispatcher::kMenuPriority - 1, true);
    }
    bool touchBegan(Touch&) override { return true; }
    // The whole layer takes the tap, so "OK" is only a label.
    void touchEnded(Touch&) override { removeFromParent(); }
};

}  // namespace

void messageBox(const std::string& message, const std::string& title) {
    log("%s: %s", title.c_str(), message.c_str());
    Scene* scene = Director::shared().runningScene();
    // Without a scene the message is only logged.
    if (!scene) return;
    // Removes an earlier box, so a new message replaces it instead of stacking.
    scene->removeChildByTag(kMessageBoxTag);
    scene->addChild(std::make_shared<MessageBoxLayer>(message, title), kMessageBoxZ,
                    kMessageBoxTag);
}

}  // namespace platform
