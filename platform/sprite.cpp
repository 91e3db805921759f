/*
 * Loads named frames from sprite sheets and draws them, or whole image files, as nodes. A sheet's
 * property list fills the shared cache with a texture path and pixel rectangle per name, so it
 * must be loaded before sprites ask for its frames. A sprite copies its frame and takes its
 * content size from it, then passes path, rectangle and destination to the renderer.
 */
#include "platform/sprite.h"

#include <cstdio>

#include "platform/director.h"
#include "platform/image_info.h"
#include "platform/log.h"
#include "platform/plist.h"
#include "platform/resources.h"

namespace platform {

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

// Bad frames are logged and skipped one by one; the call succeeds if at least one was stored. A
// name already in the cache is replaced.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    std::string path = Resources::shared().fullPath(plistName);
    if (path.empty()) {
        log("sprite sheet %s not found", plistName.c_str());
        return false;
    }
    Value::Dict root = readPlistDict(path);
    const Value* frames = root.count("frames") ? &root.at("frames") : nullptr;
    const Value* meta = root.count("metadata") ? &root.at("metadata") : nullptr;
    std::string texture = meta ? meta->stringFor("textureFileName", "") : "";
    if (!frames || !frames->isDict() || texture.empty()) {
        log("sprite sheet %s has no frames or no texture", plistName.c_str());
        return false;
    }
    // The texture is looked for beside the list: "/a/b/s.plist" gives "/a/b/". Without a slash,
    // npos + 1 wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    std::string texturePath = folder + texture;
    size_t added = 0;
    for (const auto& [name, info] : frames->asDict()) {
        PixelRect r;
        std::string rect = info.stringFor("frame", "");
        // "{{2,4},{32,16}}" gives x 2, y 4, w 32, h 16. Fewer than four integers, or an empty
        // area, rejects the frame.
        if (std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4 ||
            r.w <= 0 || r.h <= 0) {
            log("sprite sheet %s: bad frame %s", plistName.c_str(), name.c_str());
            continue;
        }
        frames_[name] = {texturePath, r};
        ++added;
    }
    return added > 0;
}

// The pointer refers to the cache's own entry and dangles after clear(); setFrame copies the frame
// for that reason.
const SpriteFrame* SpriteFrameCache::frame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::shared_ptr<Sprite> Sprite::createWithFrameName(const std::string& frameName) {
    auto s = std::make_shared<Sprite>();
    s->setFrameName(frameName);
    return s;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& fileName) {
    auto s = std::make_shared<Sprite>();
    std::string path = Resources::shared().fullPath(fileName);
    int w = 0, h = 0;
    if (path.empty()) {
        log("image %s not found", fileName.c_str());
        return s;
    }
    if (!readDrawableImageSize(path, &w, &h)) return s;
    s->setFrame({path, {0, 0, w, h}});
    return s;
}

void Sprite::setFrame(const SpriteFrame& f) {
    frame_ = f;
    setContentSize({float(f.rect.w), float(f.rect.h)});
}

// An unknown name leaves the current frame and size as they were.
bool Sprite::setFrameName(const std::string& frameName) {
    const SpriteFrame* f = SpriteFrameCache::shared().frame(frameName);
    if (!f) {
        log("sprite frame %s not found", frameName.c_str());
        return false;
    }
    setFrame(*f);
    return true;
}

void Sprite::setFlipX(bool f) {
    flipX_ = f;
    Director::shared().markDirty();
}

void Sprite::setFlipY(bool f) {
    flipY_ = f;
    Director::shared().markDirty();
}

void Sprite::draw(Renderer& r, const Transform& t, uint8_t opacity) {
    if (frame_.texturePath.empty() || opacity == 0) return;
    Vec2 a = t.apply({0, 0});
    Vec2 b = t.apply({contentSize().width, contentSize().height});
    Rect dst{a, {b.x - a.x, b.y - a.y}};
    // Mirroring starts at the opposite edge with a negated width: x 10 to 42 becomes origin 42,
    // width -32, covering the same area. If the transform already mirrors, the two cancel out.
    if (flipX_) dst = {{b.x, dst.origin.y}, {-dst.size.width, dst.size.height}};
    if (flipY_) dst = {{dst.origin.x, b.y}, {dst.size.width, -dst.size.height}};
    r.drawImage(frame_.texturePath, frame_.rect, dst, tint(opacity));
}

}  // namespace platform
