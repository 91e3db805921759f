#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class Node;

// An action changes its target over time. step() consumes up to dt seconds and
// returns what it did not use once the action is done, so sequences hand the rest
// of a frame on to the next action.
class Action {
  public:
    virtual ~Action() = default;
    virtual void start(Node* target) { target_ = target; }
    // Returns the unused part of dt when the action has finished, or a negative
    // number while it runs.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Set when the target's actions are stopped while this one is being stepped, so
    // the rest of a sequence does not run.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

  protected:
    Node* target_ = nullptr;
    bool cancelled_ = false;
};
using ActionPtr = std::unique_ptr<Action>;

// Runs for a fixed duration and maps progress 0..1 through update().
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float duration) : duration_(duration) {}
    void start(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

  protected:
    virtual void update(float t) = 0;

  private:
    float duration_;
    float elapsed_ = 0;
    bool done_ = false;
};

ActionPtr delayTime(float seconds);
ActionPtr callFunc(std::function<void()> fn);
ActionPtr moveTo(float seconds, Vec2 to);
ActionPtr moveBy(float seconds, Vec2 delta);
ActionPtr scaleTo(float seconds, float scale);
ActionPtr scaleTo(float seconds, float sx, float sy);
ActionPtr fadeIn(float seconds);
ActionPtr fadeOut(float seconds);
ActionPtr fadeTo(float seconds, uint8_t opacity);
ActionPtr sequence(std::vector<ActionPtr> actions);
// All at once; done when the longest is done.
ActionPtr spawn(std::vector<ActionPtr> actions);

template <class... A>
ActionPtr sequence(A&&... actions) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(actions)), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr spawn(A&&... actions) {
    std::vector<ActionPtr> v;
    (v.push_back(std::forward<A>(actions)), ...);
    return spawn(std::move(v));
}

}  // namespace platform
