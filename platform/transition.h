#pragma once

#include <memory>

#include "platform/scene.h"

namespace platform {

class Renderer;

// A scene that shows the change from the running scene to `in` over `duration` seconds.
// The director calls begin once with the outgoing scene, advance every frame while both
// scenes' timers and actions run, and drawTransition in place of drawing either scene;
// once finished it runs `in` and drops the transition. Touches are ignored meanwhile.
// A new transition derives from this and draws; the timing is shared.
class Transition : public Scene {
  public:
    Transition* asTransition() override { return this; }

    // Keeps `out` alive and drawn, and starts the incoming scene.
    virtual void begin(ScenePtr out);
    virtual void advance(float dt);
    virtual bool finished() const;
    virtual void drawTransition(Renderer& r) = 0;

    const ScenePtr& inScene() const { return in_; }
    const ScenePtr& outScene() const { return out_; }
    // 0 when it begins, 1 when it is finished.
    float progress() const;

  protected:
    Transition(float duration, ScenePtr in);

  private:
    float duration_;
    float elapsed_ = 0;
    ScenePtr in_, out_;
};

// The outgoing scene dissolves in tiles from the top down onto the incoming one.
class TransitionFadeDown : public Transition {
  public:
    TransitionFadeDown(float duration, ScenePtr in) : Transition(duration, std::move(in)) {}
    static std::shared_ptr<TransitionFadeDown> create(float duration, ScenePtr in) {
        return std::make_shared<TransitionFadeDown>(duration, std::move(in));
    }

    void drawTransition(Renderer& r) override;
    // Alpha of the outgoing scene in tile row `row` counted from the top.
    static float tileAlpha(int row, int rows, float progress);

    static constexpr int kColumns = 12;
    static constexpr int kRows = 16;
};

}  // namespace platform
