/*
 * Times the change between two scenes and draws the fading one. begin resets the clock, advance
 * adds to it, and progress turns it into the fraction from which each tile row gets its alpha.
 */
#include "platform/transition.h"

#include <algorithm>

#include "platform/director.h"
#include "platform/render.h"

namespace platform {

Transition::Transition(float duration, ScenePtr in) : duration_(duration), in_(std::move(in)) {}

void Transition::begin(ScenePtr out) {
    out_ = std::move(out);
    elapsed_ = 0;
    // A scene that is already running must not be entered a second time.
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void Transition::advance(float dt) { elapsed_ += dt; }

bool Transition::finished() const { return elapsed_ >= duration_; }

float Transition::progress() const {
    // A zero duration counts as complete and avoids the division.
    return duration_ <= 0 ? 1.f : std::clamp(elapsed_ / duration_, 0.f, 1.f);
}

float TransitionFadeDown::tileAlpha(int row, int rows, float progress) {
    // Each row fades over a window of three rows' time, the top row first.
    constexpr float kSpan = 3;
    // With 16 rows at progress 0.5, t is 9.5 - row: row 6 is gone, row 8 is at 0.5 and row 12 is
    // still opaque.
    float t = progress * (rows + kSpan) - row;
    return std::clamp(1.f - t / kSpan, 0.f, 1.f);
}

void TransitionFadeDown::drawTransition(Renderer& r) {
    Transform id;
    if (inScene()) inScene()->visit(r, id, 255);
    if (!outScene()) return;
    r.beginOffscreen();
    outScene()->visit(r, id, 255);
    r.endOffscreen();
    Size win = Director::shared().winSize();
    float tw = win.width / kColumns, th = win.height / kRows;
    float p = progress();
    for (int row = 0; row < kRows; ++row) {
        float a = tileAlpha(row, kRows, p);
        if (a <= 0) continue;
        float y = win.height - (row + 1) * th;
        for (int c = 0; c < kColumns; ++c) r.drawOffscreen({{c * tw, y}, {tw, th}}, a);
    }
}

}  // namespace platform
