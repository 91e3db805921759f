#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/touch.h"

namespace platform {

class Action;
class Renderer;
class Node;
using NodePtr = std::shared_ptr<Node>;

// A node of the scene tree. A parent owns its children; children are drawn after
// their parent by z-order, then by insertion order. Timers and actions belong to
// the node: they run while the node is in the running scene and end when it is
// removed, as does its touch registration.
class Node : public std::enable_shared_from_this<Node> {
  public:
    static constexpr int kNoTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }

    // Tree.
    void addChild(NodePtr child, int zOrder = 0, int tag = kNoTag);
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeFromParent();
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    const std::vector<NodePtr>& children() const { return children_; }
    Node* parent() const { return parent_; }
    int zOrder() const { return zOrder_; }
    void setZOrder(int z);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Geometry.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    // Nodes without their own picture (layers, menus) place their origin at the
    // position rather than their anchor point.
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool v);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    float scale() const { return scaleX_; }
    void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s);

    // Appearance. A node's colour tints only itself; its opacity also fades its
    // children, unless cascadesOpacity() says otherwise.
    bool isVisible() const { return visible_; }
    void setVisible(bool v);
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o);
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c);

    // Spaces.
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Rect boundingBox() const;  // in the parent's space
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Relative to the anchor point rather than the bottom-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertTouchToNodeSpace(const Touch& t) const { return convertToNodeSpace(t.location); }

    // Repeating timers by name; scheduling a name again replaces its timer. An
    // interval of 0 fires every frame.
    void schedule(const std::string& name, std::function<void(float)> fn, float interval);
    void scheduleOnce(const std::string& name, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& name);
    void unscheduleAllTimers();
    bool isScheduled(const std::string& name) const;

    // Actions.
    void runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    size_t numberOfRunningActions() const;

    // Touch: a node registered with the dispatcher (while it is in the running scene)
    // receives these. touchBegan returns whether the node claims the touch.
    virtual bool touchBegan(Touch&) { return false; }
    virtual void touchMoved(Touch&) {}
    virtual void touchEnded(Touch&) {}
    virtual void touchCancelled(Touch& t) { touchEnded(t); }
    // Registers this node for touches while it is running (now or when it enters).
    void registerTouch(int priority, bool swallows);
    void unregisterTouch();

    // Device keys, delivered while key input is on and the node is running.
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypad_; }
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // Drawing: visit draws this node and its visible children.
    virtual void visit(Renderer& r, const Transform& parentToWorld, uint8_t parentOpacity);
    // Advances this node's timers and actions by dt; called by the director.
    void update(float dt);

  protected:
    // Draws this node alone with the given transform and displayed opacity.
    virtual void draw(Renderer&, const Transform&, uint8_t /*opacity*/) {}
    virtual bool cascadesOpacity() const { return true; }
    Color4B tint(uint8_t opacity) const { return {color_.r, color_.g, color_.b, opacity}; }
    // Hook for clipping containers around their children.
    virtual void visitChildren(Renderer& r, const Transform& toWorld, uint8_t opacity);

  private:
    friend class Director;
    struct Timer {
        std::string name;
        std::function<void(float)> fn;
        float interval;
        float elapsed = 0;
        bool once = false;
        bool dead = false;
    };
    void sortChildren();
    void detach(Node* child);
    void collectUpdatable(std::vector<NodePtr>& out);

    std::vector<NodePtr> children_;
    Node* parent_ = nullptr;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    uint64_t orderOfArrival_ = 0;
    uint64_t nextArrival_ = 0;
    bool childrenDirty_ = false;

    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    Size contentSize_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;

    std::vector<Timer> timers_;
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<std::unique_ptr<Action>>* stepping_ = nullptr;  // actions being stepped
    bool touchWanted_ = false;
    int touchPriority_ = 0;
    bool touchSwallows_ = false;
    bool keypad_ = false;
    bool running_ = false;
};

}  // namespace platform
