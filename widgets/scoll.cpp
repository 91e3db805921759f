#include "widgets/scoll.h"

#include <algorithm>

using namespace platform;

namespace {
constexpr float kTopSnap = 0.98f;     // a drag above this share of the track shows the top
constexpr float kBottomSnap = 0.01f;  // and below this share the bottom
// Asked before the table view it lies on, so that its swallowed drags do not also
// scroll the table by hand (and glide on after the finger lifts).
constexpr int kTouchPriority = -1;
}  // namespace

std::shared_ptr<Scoll> Scoll::ScollWithTexture(const std::string& image, Size range, Size content,
                                               bool fromSheet) {
    auto thumb = std::make_shared<Scoll>();
    SpritePtr source = fromSheet ? Sprite::createWithFrameName(image) : Sprite::create(image);
    thumb->setFrame(source->frame());
    thumb->setSize(range, content);
    thumb->registerTouch(kTouchPriority, true);
    return thumb;
}

void Scoll::setSize(Size range, Size content) {
    trackRange = {range.width, range.height};
    contentRange = {content.width, content.height};
}

void Scoll::setScollPos(float offsetY) {
    float content = contentRange.second - contentRange.first;
    float low = std::min(trackRange.first, trackRange.second);
    float high = std::max(trackRange.first, trackRange.second);
    float y = content > 0 ? (trackRange.second - trackRange.first) * (-offsetY / content) : high;
    setPosition(position().x, std::clamp(y, low, high));
}

Rect Scoll::rect() const {
    Size s = contentSize();
    return {{-s.width / 2, -s.height / 2}, s};
}

bool Scoll::containsTouchLocation(const Touch& t) const {
    return rect().contains(convertToNodeSpaceAR(t.location));
}

bool Scoll::touchBegan(Touch& t) { return isVisible() && containsTouchLocation(t); }

void Scoll::touchMoved(Touch& t) {
    float y = t.location.y;
    if (!(y > trackRange.first && y < trackRange.second)) return;
    setPosition(position().x, y);
    dragFraction = (y - trackRange.first) / trackRange.second;
    float offset;
    if (dragFraction > kTopSnap)
        offset = -(contentRange.second - trackRange.second);
    else if (dragFraction < kBottomSnap)
        offset = 0;
    else
        offset = -dragFraction * (contentRange.second - contentRange.first);
    if (!layer) return;
    // A short list would otherwise be dragged past its first row.
    offset = std::max(std::min(offset, 0.f), layer->minContainerOffset().y);
    layer->setContentOffset({0, offset});
}
