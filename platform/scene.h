#pragma once

#include <memory>

#include "platform/node.h"

namespace platform {

class Transition;

// The root of what the director shows; as big as the window.
class Scene : public Node {
  public:
    Scene();
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
    // This scene as a transition between two others; null for a plain scene.
    virtual Transition* asTransition() { return nullptr; }
};
using ScenePtr = std::shared_ptr<Scene>;

// A full-window node that can take touches and device keys. A layer with touch on
// registers at priority 0 without swallowing, after menus and controls.
class Layer : public Node {
  public:
    Layer();
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    virtual bool init() { return true; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }

  private:
    bool touchEnabled_ = false;
};

// A layer filled with one colour; the colour's alpha is the node's opacity.
class LayerColor : public Layer {
  public:
    explicit LayerColor(Color4B c);
    LayerColor(Color4B c, Size size);
    static std::shared_ptr<LayerColor> create(Color4B c) { return std::make_shared<LayerColor>(c); }
    static std::shared_ptr<LayerColor> create(Color4B c, Size s) {
        return std::make_shared<LayerColor>(c, s);
    }

  protected:
    void draw(Renderer& r, const Transform& t, uint8_t opacity) override;
    // The colour's alpha is the fill's: children over a dimming layer stay opaque.
    bool cascadesOpacity() const override { return false; }
};

}  // namespace platform
