#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/node.h"
#include "platform/render.h"

namespace platform {

// A named part of a sheet image.
struct SpriteFrame {
    std::string texturePath;  // full path of the sheet image
    PixelRect rect;
};

// Frames of the loaded sprite sheets by name.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& shared();
    // Loads a sheet property list (looked up through the resources); false with a log
    // line when it is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plistName);
    const SpriteFrame* frame(const std::string& name) const;
    void clear() { frames_.clear(); }

  private:
    std::map<std::string, SpriteFrame> frames_;
};

// An image from a sheet frame or a whole image file; its content size is the
// frame's or the image's pixel size.
class Sprite : public Node {
  public:
    Sprite() = default;
    // An unknown frame or file gives an empty sprite (size 0, draws nothing) and a
    // log line, never a failure the caller must handle.
    static std::shared_ptr<Sprite> createWithFrameName(const std::string& frameName);
    static std::shared_ptr<Sprite> create(const std::string& fileName);

    void setFrame(const SpriteFrame& f);
    bool setFrameName(const std::string& frameName);
    const SpriteFrame& frame() const { return frame_; }
    void setFlipX(bool f);
    void setFlipY(bool f);

  protected:
    void draw(Renderer& r, const Transform& t, uint8_t opacity) override;

  private:
    SpriteFrame frame_;
    bool flipX_ = false, flipY_ = false;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
