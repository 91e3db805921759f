#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/label.h"
#include "platform/node.h"

namespace platform {

class MenuItem;
using MenuCallback = std::function<void(MenuItem*)>;

// Something a menu can activate. Its content size is its picture's; the picture is a
// child drawn at the item's origin.
class MenuItem : public Node {
  public:
    explicit MenuItem(MenuCallback cb = {}) : callback_(std::move(cb)) {}
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();
    // The rectangle that takes touches, in the parent's space: the picture's, grown about
    // its centre to at least the touch side in each direction.
    Rect rect() const;
    // The least width and height of the area that takes touches, in the parent's points;
    // the drawn size stays as it is.
    void setTouchSide(float side) { touchSide_ = side; }

  private:
    MenuCallback callback_;
    float touchSide_ = 0;
    bool enabled_ = true;
    bool selected_ = false;
};
using MenuItemPtr = std::shared_ptr<MenuItem>;

// Shows the normal picture, the selected one while pressed, the disabled one when
// disabled (falling back to normal).
class MenuItemSprite : public MenuItem {
  public:
    MenuItemSprite(NodePtr normal, NodePtr selected, NodePtr disabled, MenuCallback cb);
    static std::shared_ptr<MenuItemSprite> create(NodePtr normal, NodePtr selected, MenuCallback cb,
                                                  NodePtr disabled = nullptr) {
        return std::make_shared<MenuItemSprite>(std::move(normal), std::move(selected),
                                                std::move(disabled), std::move(cb));
    }
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    Node* normalImage() const { return normal_.get(); }

  private:
    void show();
    NodePtr normal_, selected_, disabled_;
};

// A text item; pressed it grows a little. Its label shows the item's colour while
// enabled and the disabled colour (grey unless set) while disabled.
class MenuItemLabel : public MenuItem {
  public:
    MenuItemLabel(std::shared_ptr<Label> label, MenuCallback cb);
    static std::shared_ptr<MenuItemLabel> create(std::shared_ptr<Label> label, MenuCallback cb) {
        return std::make_shared<MenuItemLabel>(std::move(label), std::move(cb));
    }
    Label* label() const { return label_.get(); }
    void setString(const std::string& s);
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    void setColor(Color3B c) override;
    void setDisabledColor(Color3B c);

  private:
    void showColor();
    std::shared_ptr<Label> label_;
    Vec2 baseScale_{1, 1};
    Color3B disabledColor_{126, 126, 126};
};

// Cycles through its items; each activation advances the index, then calls back.
class MenuItemToggle : public MenuItem {
  public:
    MenuItemToggle(std::vector<MenuItemPtr> items, MenuCallback cb);
    static std::shared_ptr<MenuItemToggle> create(std::vector<MenuItemPtr> items, MenuCallback cb) {
        return std::make_shared<MenuItemToggle>(std::move(items), std::move(cb));
    }
    int selectedIndex() const { return index_; }
    void setSelectedIndex(int i);
    MenuItem* selectedItem() const;
    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

  private:
    std::vector<MenuItemPtr> items_;
    int index_ = 0;
};

// Holds items and takes touches on them before the screen does: a touch that begins
// on an enabled, visible item is claimed and swallowed; releasing on the same item
// activates it.
class Menu : public Node {
  public:
    Menu();
    static std::shared_ptr<Menu> create() { return std::make_shared<Menu>(); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    bool touchBegan(Touch& t) override;
    void touchMoved(Touch& t) override;
    void touchEnded(Touch& t) override;
    void touchCancelled(Touch& t) override;
    void onExit() override;

  private:
    MenuItem* itemAt(Vec2 world) const;
    bool enabled_ = true;
    std::weak_ptr<Node> current_;
    bool tracking_ = false;
};

}  // namespace platform
