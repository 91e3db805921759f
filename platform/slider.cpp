/*
 * A horizontal slider made of three sprites, whose value follows the touch position. Touches are
 * turned into a value by valueAt() and passed to setValue(), which clamps it, calls layoutValue()
 * to move the thumb and crop the progress image, and then runs the callback.
 */
#include "platform/slider.h"

#include <algorithm>

#include "platform/touch.h"

namespace platform {

Slider::Slider(SpritePtr track, SpritePtr progress, SpritePtr thumb)
    : track_(std::move(track)), progress_(std::move(progress)), thumb_(std::move(thumb)) {
    // The full frame is kept because layoutValue() replaces the sprite's frame with a cropped one;
    // each crop must start from the whole image.
    progressFrame_ = progress_->frame();
    Size s = track_->contentSize();
    setContentSize(s);
    track_->setAnchorPoint({0, 0.5f});
    track_->setPosition({0, s.height / 2});
    // Anchored at the left edge, so the bar shrinks from the right as it is cropped.
    progress_->setAnchorPoint({0, 0.5f});
    progress_->setPosition({0, s.height / 2});
    thumb_->setPosition({0, s.height / 2});
    addChild(track_, 0);
    addChild(progress_, 1);
    addChild(thumb_, 2);
    registerTouch(TouchDispatcher::kMenuPriority, true);
    layoutValue();
}

std::shared_ptr<Slider> Slider::create(const std::string& trackFile,
                                       const std::string& progressFile,
                                       const std::string& thumbFile) {
    return std::make_shared<Slider>(Sprite::create(trackFile), Sprite::create(progressFile),
                                    Sprite::create(thumbFile));
}

// A maximum below the minimum is raised to it. The value may be clamped here without the callback
// running.
void Slider::setRange(float minimum, float maximum) {
    min_ = minimum;
    max_ = std::max(minimum, maximum);
    value_ = std::clamp(value_, min_, max_);
    layoutValue();
}

// The callback runs only on a real change: at a maximum of 10, setting 12 again does nothing.
void Slider::setValue(float v) {
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    layoutValue();
    if (callback_) callback_(this);
}

void Slider::layoutValue() {
    // An empty range puts the thumb at the left end instead of dividing by zero.
    float f = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    float w = contentSize().width;
    thumb_->setPosition({f * w, contentSize().height / 2});
    // The progress bar shows only the part of its image left of the thumb.
    SpriteFrame part = progressFrame_;
    // Rounded to the nearest pixel: value 2.5 in 0 to 10 shows 50 of 200 pixels.
    part.rect.w = int(progressFrame_.rect.w * f + 0.5f);
    progress_->setFrame(part);
    progress_->setVisible(part.rect.w > 0);
}

float Slider::valueAt(Vec2 world) const {
    float x = convertToNodeSpace(world).x;
    float w = contentSize().width;
    float f = w > 0 ? std::clamp(x / w, 0.f, 1.f) : 0;
    return min_ + f * (max_ - min_);
}

bool Slider::touchBegan(Touch& t) {
    if (!enabled_ || !isVisible()) return false;
    Vec2 p = convertToNodeSpace(t.location);
    // The thumb may stick out of the track; accept touches over it too.
    float pad = thumb_->contentSize().width / 2;
    float halfH = std::max(contentSize().height, thumb_->contentSize().height) / 2;
    float cy = contentSize().height / 2;
    if (p.x < -pad || p.x > contentSize().width + pad || p.y < cy - halfH || p.y > cy + halfH)
        return false;
    setValue(valueAt(t.location));
    return true;
}

// The finger may leave the track during a drag; valueAt() then holds the value at the nearer end.
void Slider::touchMoved(Touch& t) { setValue(valueAt(t.location)); }

void Slider::touchEnded(Touch& t) { setValue(valueAt(t.location)); }

}  // namespace platform
