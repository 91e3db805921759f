/*
 * Moves a container node behind a fixed window as a finger drags it, and clips the drawn children
 * to that window. A drag sets the container's position at once and leaves a velocity, which a
 * scheduled glide uses up after the last finger lifts; settle then rounds the resting place to the
 * line step. The offset is kept nowhere but in the container's position, so a new touch and
 * setContentOffset both stop a running glide or slide before they take over.
 */
#include "platform/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/action.h"
#include "platform/render.h"
#include "platform/touch.h"

namespace platform {

namespace {
constexpr float kMoveThreshold = 4;     // points before a touch counts as a drag
constexpr float kDeceleration = 0.92f;  // per 1/60 s
constexpr float kStopSpeed = 5;         // points per second
}  // namespace

ScrollView::ScrollView(Size viewSize, NodePtr container) : viewSize_(viewSize) {
    setIgnoreAnchorForPosition(true);
    // The base version is named because the override sizes the container, which does not exist
    // yet.
    Node::setContentSize(viewSize);
    setContainer(container ? std::move(container) : Node::create());
    registerTouch(0, false);
}

void ScrollView::setViewSize(Size s) {
    viewSize_ = s;
    Node::setContentSize(s);
}

// The container must not be null, as contentSize and contentOffset use it unchecked; a new one
// starts at offset zero.
void ScrollView::setContainer(NodePtr c) {
    if (container_) container_->removeFromParent();
    container_ = std::move(c);
    container_->setIgnoreAnchorForPosition(true);
    container_->setPosition({0, 0});
    addChild(container_);
}

void ScrollView::setContentSize(Size s) {
    if (container_) container_->setContentSize(s);
}

Size ScrollView::contentSize() const { return container_->contentSize(); }

void ScrollView::setTouchEnabled(bool on) {
    touchOn_ = on;
    if (on)
        registerTouch(0, false);
    else
        unregisterTouch();
}

Vec2 ScrollView::contentOffset() const { return container_->position(); }

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    unschedule("glide");
    container_->stopAllActions();
    if (animated) {
        container_->runAction(sequence(moveTo(0.15f, offset), callFunc([this] { didScroll(); })));
        return;
    }
    container_->setPosition(offset);
    didScroll();
}

Vec2 ScrollView::minContainerOffset() const {
    Size c = contentSize();
    return {viewSize_.width - c.width * container_->scaleX(),
            viewSize_.height - c.height * container_->scaleY()};
}

Vec2 ScrollView::clamp(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // A content shorter than the view keeps its top edge at the view's top.
    o.x = std::max(std::min(o.x, hi.x), lo.x);
    // With a view 100 high and content 60 high, lo.y is 40 and hi.y is 0; applying lo last gives
    // 40, so the top lies at 40 + 60 = 100.
    o.y = std::max(std::min(o.y, hi.y), lo.y);
    if (lo.x > hi.x) o.x = hi.x;  // narrow content stays at the left
    return o;
}

bool ScrollView::containsWorldPoint(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    return p.x >= 0 && p.y >= 0 && p.x <= viewSize_.width && p.y <= viewSize_.height;
}

bool ScrollView::touchBegan(Touch& t) {
    if (!isVisible() || !touchOn_) return false;
    for (Node* p = parent(); p; p = p->parent())
        if (!p->isVisible()) return false;
    if (!containsWorldPoint(t.location)) return false;
    ++touches_;
    if (touches_ == 1) {
        unschedule("glide");
        container_->stopAllActions();
        dragging_ = true;
        touchMoved_ = false;
        velocity_ = {};
    }
    return true;
}

void ScrollView::touchMoved(Touch& t) {
    if (touches_ != 1 || !dragging_) return;
    Vec2 d = t.location - t.previousLocation;
    if (!touchMoved_) {
        Vec2 total = t.location - t.startLocation;
        if (std::fabs(total.x) < kMoveThreshold && std::fabs(total.y) < kMoveThreshold) return;
        touchMoved_ = true;
        // The whole way from the start is applied at once, so the content catches up with the
        // finger: moves of 3 and 2 points give 5.
        d = total;
    }
    if (direction_ == ScrollDirection::Vertical) d.x = 0;
    if (direction_ == ScrollDirection::Horizontal) d.y = 0;
    // Reckoned as if moves came 60 times a second: 5 points become 300 points per second.
    velocity_ = d * 60.f;
    container_->setPosition(clamp(contentOffset() + d));
    didScroll();
}

void ScrollView::touchEnded(Touch&) {
    if (touches_ > 0) --touches_;
    if (touches_ > 0) return;
    dragging_ = false;
    if (touchMoved_ && (std::fabs(velocity_.x) > kStopSpeed || std::fabs(velocity_.y) > kStopSpeed))
        schedule(
            "glide", [this](float dt) { glide(dt); }, 0);
    else if (touchMoved_)
        settle();
}

void ScrollView::touchCancelled(Touch& t) { touchEnded(t); }

void ScrollView::onExit() {
    // A count left over would make the next touch the second one, and no drag would start.
    touches_ = 0;
    dragging_ = false;
    Node::onExit();
}

void ScrollView::glide(float dt) {
    Vec2 before = contentOffset();
    Vec2 next = clamp(before + velocity_ * dt);
    container_->setPosition(next);
    // The exponent keeps the slowing independent of the frame rate: a step of 1/30 s multiplies by
    // 0.92 squared, about 0.85.
    velocity_ = velocity_ * std::pow(kDeceleration, dt * 60);
    didScroll();
    bool stuck = next == before;
    if (stuck || (std::fabs(velocity_.x) < kStopSpeed && std::fabs(velocity_.y) < kStopSpeed)) {
        unschedule("glide");
        settle();
    }
}

void ScrollView::settle() {
    if (lineStep_ <= 0) return;
    const Vec2 now = contentOffset();
    // How far the content's top stands above the view's top, in whole steps.
    const float above = now.y + contentSize().height * container_->scaleY() - viewSize_.height;
    // With a step of 20, a view of 100 and content of 300 at y -187, above is 13 and rounds to 20,
    // so the content slides to -180. The clamp has the last word at either end.
    const float whole = std::round(above / lineStep_) * lineStep_;
    const Vec2 rest = clamp({now.x, now.y + whole - above});
    if (rest != now) setContentOffset(rest, true);
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::visitChildren(Renderer& r, const Transform& toWorld, uint8_t opacity) {
    Vec2 a = toWorld.apply({0, 0});
    Vec2 b = toWorld.apply({viewSize_.width, viewSize_.height});
    r.pushClip(
        {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}});
    Node::visitChildren(r, toWorld, opacity);
    r.popClip();
}

}  // namespace platform
