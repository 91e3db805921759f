#pragma once

#include <functional>
#include <memory>

#include "platform/sprite.h"

namespace platform {

// A horizontal slider built from a track, a progress bar drawn over the track up to
// the value, and a thumb. Touches on it (before the screen's handler) set the value
// under the finger; every change calls back.
class Slider : public Node {
  public:
    using Callback = std::function<void(Slider*)>;
    Slider(SpritePtr track, SpritePtr progress, SpritePtr thumb);
    static std::shared_ptr<Slider> create(const std::string& trackFile,
                                          const std::string& progressFile,
                                          const std::string& thumbFile);

    void setRange(float minimum, float maximum);
    float minimumValue() const { return min_; }
    float maximumValue() const { return max_; }
    void setValue(float v);  // clamped to the range; calls back when it changes
    float value() const { return value_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e) { enabled_ = e; }

    bool touchBegan(Touch& t) override;
    void touchMoved(Touch& t) override;
    void touchEnded(Touch& t) override;

  private:
    float valueAt(Vec2 world) const;
    void layoutValue();
    SpritePtr track_, progress_, thumb_;
    SpriteFrame progressFrame_;
    float min_ = 0, max_ = 1, value_ = 0;
    bool enabled_ = true;
    Callback callback_;
};

}  // namespace platform
