/*
 * Actions change a node over time, and two containers run them in turn or together. An action must
 * be started on its target before it is stepped; a negative result from step means it still runs,
 * and zero or more is the time left over. Starting values are read in start rather than at
 * construction, so a move inside a sequence begins wherever the earlier actions left the node. The
 * containers own their children, and the factory functions at the end are the way to create any of
 * these classes.
 */
#include "platform/action.h"

#include <algorithm>

#include "platform/node.h"

namespace platform {

// Rewinds the clock, so an action that is started again runs its full duration.
void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

// With a duration of 0.5 and steps of 0.2, the third step reaches 0.6, calls update(1) and returns
// about 0.1. Passing exactly 1 makes the end value independent of frame times. A zero duration
// finishes in its first step and returns all of dt.
float IntervalAction::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ >= duration_) {
        update(1);
        done_ = true;
        return duration_ <= 0 ? dt : elapsed_ - duration_;
    }
    update(elapsed_ / duration_);
    return -1;
}

namespace {

class Delay : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    void update(float) override {}
};

class Call : public Action {
  public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    float step(float dt) override {
        // Set before the call, because no member may be touched once fn has run. The return value
        // is the parameter dt, which outlives the action.
        done_ = true;
        if (fn_) {
            auto fn = std::move(fn_);  // the call may destroy this action
            fn();
        }
        return dt;
    }
    bool isDone() const override { return done_; }

  private:
    std::function<void()> fn_;
    bool done_ = false;
};

class Move : public IntervalAction {
  public:
    Move(float d, Vec2 v, bool relative) : IntervalAction(d), v_(v), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->position();
        to_ = relative_ ? from_ + v_ : v_;
    }
    // Each position is computed from the starting point, not added to the current one, so rounding
    // doesn't build up and other changes to the position are overwritten.
    void update(float t) override { target_->setPosition(from_ + (to_ - from_) * t); }

  private:
    Vec2 v_, from_, to_;
    bool relative_;
};

class Scale : public IntervalAction {
  public:
    Scale(float d, float sx, float sy) : IntervalAction(d), toX_(sx), toY_(sy) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->scaleX();
        fromY_ = t->scaleY();
    }
    void update(float t) override {
        target_->setScaleX(fromX_ + (toX_ - fromX_) * t);
        target_->setScaleY(fromY_ + (toY_ - fromY_) * t);
    }

  private:
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class Fade : public IntervalAction {
  public:
    Fade(float d, int to, bool showFirst) : IntervalAction(d), to_(to), showFirst_(showFirst) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // Makes a hidden node visible for a fade-in. The fade starts from the current opacity, not
        // from 0, so a node already at 255 shows no fade.
        if (showFirst_) t->setVisible(true);
        from_ = t->opacity();
    }
    void update(float t) override {
        // The cast cuts off decimals, so adding 0.5 rounds to nearest: halfway from 255 to 0 is
        // 127.5 and becomes 128.
        target_->setOpacity(uint8_t(from_ + (to_ - from_) * t + 0.5f));
    }

  private:
    int to_, from_ = 255;
    bool showFirst_;
};

// Starts each child only when the one before it has finished. With two delays of 0.3 and a step of
// 0.4, the first leaves 0.1 and the second uses it in the same step.
class Sequence : public Action {
  public:
    explicit Sequence(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        if (!actions_.empty()) actions_[0]->start(t);
    }
    float step(float dt) override {
        // Hand the time an action leaves over to the next one, so a sequence of
        // instant actions runs within one frame.
        while (index_ < actions_.size()) {
            float rest = actions_[index_]->step(dt);
            if (rest < 0) return -1;
            // Checked right after the child's step, since a callback in it may have stopped the
            // target's actions, and the next child must then not start.
            if (cancelled_) return rest;
            ++index_;
            if (index_ < actions_.size()) actions_[index_]->start(target_);
            dt = rest;
        }
        return dt;
    }
    bool isDone() const override { return index_ >= actions_.size(); }

  private:
    std::vector<ActionPtr> actions_;
    size_t index_ = 0;
};

class Spawn : public Action {
  public:
    explicit Spawn(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        for (auto& a : actions_) a->start(t);
    }
    float step(float dt) override {
        // Holds the smallest leftover, which belongs to the child that ran longest: leftovers of
        // 0.1 and 0.3 hand on 0.1. An empty spawn returns dt untouched.
        float rest = dt;
        bool running = false;
        for (auto& a : actions_) {
            if (cancelled_) return dt;
            // Children that finished in an earlier frame must be skipped, or they would be stepped
            // again after their end.
            if (a->isDone()) continue;
            float r = a->step(dt);
            if (r < 0)
                running = true;
            else
                rest = std::min(rest, r);
        }
        return running ? -1 : rest;
    }
    bool isDone() const override {
        return std::all_of(actions_.begin(), actions_.end(),
                           [](const ActionPtr& a) { return a->isDone(); });
    }

  private:
    std::vector<ActionPtr> actions_;
};

}  // namespace

ActionPtr delayTime(float s) { return std::make_unique<Delay>(s); }
ActionPtr callFunc(std::function<void()> fn) { return std::make_unique<Call>(std::move(fn)); }
ActionPtr moveTo(float s, Vec2 to) { return std::make_unique<Move>(s, to, false); }
ActionPtr moveBy(float s, Vec2 d) { return std::make_unique<Move>(s, d, true); }
ActionPtr scaleTo(float s, float k) { return std::make_unique<Scale>(s, k, k); }
ActionPtr scaleTo(float s, float sx, float sy) { return std::make_unique<Scale>(s, sx, sy); }
ActionPtr fadeIn(float s) { return std::make_unique<Fade>(s, 255, true); }
ActionPtr fadeOut(float s) { return std::make_unique<Fade>(s, 0, false); }
ActionPtr fadeTo(float s, uint8_t o) { return std::make_unique<Fade>(s, o, false); }
ActionPtr sequence(std::vector<ActionPtr> a) { return std::make_unique<Sequence>(std::move(a)); }
ActionPtr spawn(std::vector<ActionPtr> a) { return std::make_unique<Spawn>(std::move(a)); }

}  // namespace platform
