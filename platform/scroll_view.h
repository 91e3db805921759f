#pragma once

#include <functional>
#include <memory>

#include "platform/node.h"

namespace platform {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

enum class ScrollDirection { Horizontal, Vertical, Both };

// Shows a window of viewSize onto a container node whose position is the content
// offset. Dragging inside the view moves the container within its bounds and a
// flick glides on; what lies outside the view is clipped.
class ScrollView : public Node {
  public:
    explicit ScrollView(Size viewSize, NodePtr container = nullptr);
    static std::shared_ptr<ScrollView> create(Size viewSize, NodePtr container = nullptr) {
        return std::make_shared<ScrollView>(viewSize, std::move(container));
    }

    Size viewSize() const { return viewSize_; }
    void setViewSize(Size s);
    Node* container() const { return container_.get(); }
    void setContainer(NodePtr c);
    // The content size is the container's.
    void setContentSize(Size s) override;
    Size contentSize() const;
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection direction() const { return direction_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    ScrollViewDelegate* delegate() const { return delegate_; }
    void setTouchEnabled(bool on);
    // With a step (a text's line height, say), a drag or a flick comes to rest with the
    // content's top edge a whole number of steps above the view's top, so that the first
    // line in view is whole; 0, the default, rests wherever it stops.
    void setLineStep(float step) { lineStep_ = step; }
    float lineStep() const { return lineStep_; }

    Vec2 contentOffset() const;
    // Sets the offset as given (ending a glide or a slide still running); dragging keeps it within
    // minContainerOffset() .. maxContainerOffset() (content shorter than the view sits at the top).
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
    size_t touchCount() const { return touches_; }

    bool touchBegan(Touch& t) override;
    void touchMoved(Touch& t) override;
    void touchEnded(Touch& t) override;
    void touchCancelled(Touch& t) override;
    void onExit() override;

  protected:
    // Called after every change of the content offset.
    virtual void didScroll();
    void visitChildren(Renderer& r, const Transform& toWorld, uint8_t opacity) override;
    Vec2 clamp(Vec2 offset) const;
    bool containsWorldPoint(Vec2 world) const;

  private:
    void glide(float dt);
    // Slides to the nearest offset that the line step allows.
    void settle();
    NodePtr container_;
    Size viewSize_;
    ScrollDirection direction_ = ScrollDirection::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool dragging_ = false;
    bool touchMoved_ = false;
    size_t touches_ = 0;
    Vec2 velocity_;
    bool touchOn_ = true;
    float lineStep_ = 0;
};

}  // namespace platform
