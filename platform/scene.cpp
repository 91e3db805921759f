/*
 * Sets up window-sized root and layer nodes, ties a layer's touch registration to its flag, and
 * paints a coloured layer as one filled rectangle.
 */
#include "platform/scene.h"

#include "platform/director.h"
#include "platform/render.h"

namespace platform {

Scene::Scene() {
    setIgnoreAnchorForPosition(true);
    setContentSize(Director::shared().winSize());
}

Layer::Layer() {
    setIgnoreAnchorForPosition(true);
    setContentSize(Director::shared().winSize());
}

void Layer::setTouchEnabled(bool on) {
    // A repeated call must not register or unregister twice.
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (on)
        registerTouch(0, false);
    else
        unregisterTouch();
}

LayerColor::LayerColor(Color4B c) : LayerColor(c, Director::shared().winSize()) {}

LayerColor::LayerColor(Color4B c, Size size) {
    // Replaces the window size that the Layer constructor has just set.
    setContentSize(size);
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
}

void LayerColor::draw(Renderer& r, const Transform& t, uint8_t opacity) {
    Vec2 a = t.apply({0, 0});
    Vec2 b = t.apply({contentSize().width, contentSize().height});
    r.fillRect({a, {b.x - a.x, b.y - a.y}}, tint(opacity));
}

}  // namespace platform
