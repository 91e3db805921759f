#pragma once

#include <memory>

#include "platform/scene.h"

namespace platform {

// Shows the outgoing scene dissolving in tiles from the top down onto the incoming
// one, then hands over to the incoming scene. Touches are ignored meanwhile.
class TransitionFadeDown : public Scene {
  public:
    TransitionFadeDown(float duration, ScenePtr in);
    static std::shared_ptr<TransitionFadeDown> create(float duration, ScenePtr in) {
        return std::make_shared<TransitionFadeDown>(duration, std::move(in));
    }

    const ScenePtr& inScene() const { return in_; }
    const ScenePtr& outScene() const { return out_; }
    float progress() const;
    // Alpha of the outgoing scene in tile row `row` counted from the top.
    static float tileAlpha(int row, int rows, float progress);

    static constexpr int kColumns = 12;
    static constexpr int kRows = 16;

  private:
    friend class Director;
    void begin(ScenePtr out);
    void advance(float dt);
    bool finished() const { return elapsed_ >= duration_; }
    void drawTiles(Renderer& r);

    float duration_;
    float elapsed_ = 0;
    ScenePtr in_, out_;
};

}  // namespace platform
