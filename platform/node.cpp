/*
 * Keeps a tree of nodes and carries entering, leaving and drawing down through it. A parent owns
 * its children through shared pointers, while a child points back with a bare pointer that
 * addChild sets and detach clears. running_ decides whether a touch or key registration reaches
 * the director at once or waits for onEnter. Callbacks may change the tree or the lists being
 * walked, so the loops that run them work on copies, on indexes or on entries marked dead.
 */
#include "platform/node.h"

#include <algorithm>

#include "platform/action.h"
#include "platform/director.h"

namespace platform {

namespace {
void markDirty() { Director::shared().markDirty(); }
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child can outlive its parent when something else holds a shared pointer to it, and its
    // back pointer must not dangle then.
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(NodePtr child, int zOrder, int tag) {
    if (!child || child.get() == this) return;
    // A child that already has a parent leaves it first, even if that is this node, so it gets a
    // new arrival number and is drawn after its equals in z-order.
    if (child->parent_) child->removeFromParent();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    if (tag != kNoTag) child->tag_ = tag;
    child->orderOfArrival_ = nextArrival_++;
    children_.push_back(child);
    childrenDirty_ = true;
    if (running_) child->onEnter();
    markDirty();
}

void Node::detach(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    NodePtr keep = *it;  // the child may still run code while it is removed
    if (keep->running_) keep->onExit();
    keep->unscheduleAllTimers();
    keep->stopAllActions();
    keep->parent_ = nullptr;
    // Searched again because onExit may have changed children_ and made the first iterator
    // invalid.
    children_.erase(std::find(children_.begin(), children_.end(), keep));
    markDirty();
}

void Node::removeChild(Node* child) { detach(child); }

void Node::removeChildByTag(int tag) {
    if (Node* c = getChildByTag(tag)) detach(c);
}

void Node::removeFromParent() {
    if (parent_) parent_->detach(this);
}

void Node::removeAllChildren() {
    while (!children_.empty()) detach(children_.back().get());
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::setZOrder(int z) {
    zOrder_ = z;
    if (parent_) parent_->childrenDirty_ = true;
    markDirty();
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    markDirty();
}
void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    markDirty();
}
void Node::setIgnoreAnchorForPosition(bool v) {
    ignoreAnchor_ = v;
    markDirty();
}
void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    markDirty();
}
void Node::setScaleX(float s) {
    scaleX_ = s;
    markDirty();
}
void Node::setScaleY(float s) {
    scaleY_ = s;
    markDirty();
}
void Node::setContentSize(Size s) {
    contentSize_ = s;
    markDirty();
}
void Node::setVisible(bool v) {
    visible_ = v;
    markDirty();
}
void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    markDirty();
}
void Node::setColor(Color3B c) {
    color_ = c;
    markDirty();
}

Transform Node::nodeToParentTransform() const {
    float ax = ignoreAnchor_ ? 0 : anchor_.x * contentSize_.width;
    float ay = ignoreAnchor_ ? 0 : anchor_.y * contentSize_.height;
    // Shifts the origin so that the anchor point lands on the position. With width 100, anchor
    // 0.5, scale 2 and position 300, the origin goes to 300 - 50 * 2 = 200, and the anchor at 50
    // maps to 200 + 50 * 2 = 300.
    return {scaleX_, scaleY_, position_.x - ax * scaleX_, position_.y - ay * scaleY_};
}

Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    for (Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Rect Node::boundingBox() const {
    Transform t = nodeToParentTransform();
    Vec2 a = t.apply({0, 0});
    Vec2 b = t.apply({contentSize_.width, contentSize_.height});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) -
           Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::schedule(const std::string& name, std::function<void(float)> fn, float interval) {
    for (auto& t : timers_) {
        if (t.name == name && !t.dead) {
            t.fn = std::move(fn);
            t.interval = interval;
            t.once = false;
            return;
        }
    }
    timers_.push_back({name, std::move(fn), interval});
}

void Node::scheduleOnce(const std::string& name, std::function<void(float)> fn, float delay) {
    // The old timer is only marked dead and a fresh one added, so the delay counts from zero and a
    // callback may re-arm its own name.
    unschedule(name);
    timers_.push_back({name, std::move(fn), delay, 0, true});
}

void Node::unschedule(const std::string& name) {
    // Marking instead of erasing keeps the indexes in update valid; update erases the dead entries
    // after its loop.
    for (auto& t : timers_)
        if (t.name == name) t.dead = true;
}

void Node::unscheduleAllTimers() {
    for (auto& t : timers_) t.dead = true;
}

bool Node::isScheduled(const std::string& name) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.name == name && !t.dead; });
}

void Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return;
    action->start(this);
    actions_.push_back(std::move(action));
    markDirty();
}

void Node::stopAllActions() {
    actions_.clear();
    // Actions being stepped can't be destroyed here, since one of them may be the caller; they are
    // cancelled and go when update drops its list. Slots of finished actions are null.
    if (stepping_)
        for (auto& a : *stepping_)
            if (a) a->cancel();
}

size_t Node::numberOfRunningActions() const { return actions_.size(); }

void Node::update(float dt) {
    // Timers may unschedule themselves or others, or schedule new ones, while they
    // run; new ones wait for the next frame.
    size_t count = timers_.size();
    for (size_t i = 0; i < count && running_; ++i) {
        if (timers_[i].dead) continue;
        timers_[i].elapsed += dt;
        if (timers_[i].interval <= 0) {
            // Called through a copy, because the callback may make timers_ reallocate or replace
            // its own function.
            auto fn = timers_[i].fn;
            if (timers_[i].once) timers_[i].dead = true;
            fn(dt);
            continue;
        }
        // Catches up on missed intervals and keeps the remainder: with an interval of 0.25 and
        // 0.625 elapsed, it fires twice and leaves 0.125.
        while (running_ && i < timers_.size() && !timers_[i].dead &&
               timers_[i].elapsed >= timers_[i].interval) {
            timers_[i].elapsed -= timers_[i].interval;
            auto fn = timers_[i].fn;
            float interval = timers_[i].interval;
            // Marked dead before the call, so scheduling the same name from inside adds a new
            // timer instead of changing this one.
            if (timers_[i].once) timers_[i].dead = true;
            fn(interval);
        }
    }
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
        timers_.end());

    if (actions_.empty()) return;
    // A step may stop all actions of this node (or remove it), or start new ones,
    // which land in actions_ while the current ones run from a local list.
    std::vector<std::unique_ptr<Action>> current;
    current.swap(actions_);
    stepping_ = &current;
    bool stopped = false;
    for (auto& a : current) {
        a->step(dt);
        if (a->isCancelled()) {
            stopped = true;
            break;
        }
        if (a->isDone()) a.reset();
    }
    stepping_ = nullptr;
    // After a stop, actions_ holds just what was started since, and the local list is dropped.
    // Otherwise the unfinished actions go back ahead of the new ones.
    if (!stopped) {
        std::vector<std::unique_ptr<Action>> started;
        started.swap(actions_);
        for (auto& a : current)
            if (a) actions_.push_back(std::move(a));
        for (auto& a : started) actions_.push_back(std::move(a));
    }
    markDirty();
}

void Node::collectUpdatable(std::vector<NodePtr>& out) {
    // Shared pointers keep a listed node alive even if an earlier node's update removes it from
    // the tree.
    if (!timers_.empty() || !actions_.empty()) out.push_back(shared_from_this());
    for (auto& c : children_) c->collectUpdatable(out);
}

void Node::registerTouch(int priority, bool swallows) {
    touchWanted_ = true;
    touchPriority_ = priority;
    touchSwallows_ = swallows;
    if (running_) Director::shared().touchDispatcher().addHandler(this, priority, swallows);
}

void Node::unregisterTouch() {
    touchWanted_ = false;
    Director::shared().touchDispatcher().removeHandler(this);
}

void Node::setKeypadEnabled(bool on) {
    if (on == keypad_) return;
    keypad_ = on;
    if (!running_) return;
    if (on)
        Director::shared().addKeyHandler(this);
    else
        Director::shared().removeKeyHandler(this);
}

void Node::onEnter() {
    running_ = true;
    if (touchWanted_)
        Director::shared().touchDispatcher().addHandler(this, touchPriority_, touchSwallows_);
    if (keypad_) Director::shared().addKeyHandler(this);
    auto kids = children_;
    // A child's onEnter may remove a sibling, or remove and add it again, which enters it through
    // addChild; the two conditions skip those.
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    // touchWanted_ and keypad_ stay set, so a node that comes back is registered again by onEnter.
    Director::shared().touchDispatcher().removeHandler(this);
    if (keypad_) Director::shared().removeKeyHandler(this);
    auto kids = children_;
    for (auto& c : kids)
        if (c->running_) c->onExit();
}

void Node::visit(Renderer& r, const Transform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    Transform t = nodeToParentTransform().then(parentToWorld);
    // Opacities multiply as fractions of 255: 128 under a parent at 128 gives 128 * 128 / 255 =
    // 64.
    uint8_t o = uint8_t(opacity_ * parentOpacity / 255);
    draw(r, t, o);
    visitChildren(r, t, cascadesOpacity() ? o : parentOpacity);
}

void Node::visitChildren(Renderer& r, const Transform& toWorld, uint8_t opacity) {
    sortChildren();
    auto kids = children_;
    for (auto& k : kids) k->visit(r, toWorld, opacity);
}

}  // namespace platform
