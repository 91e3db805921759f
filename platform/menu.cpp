/*
 * Turns touches into button presses. The menu finds the item under a touch, marks it selected
 * while the finger is on it and activates it on release; the item then calls its callback. The
 * item classes differ in how they show their state: by swapping pictures, by scaling and colouring
 * a label, or by switching between child items. The menu follows one touch at a time and holds the
 * pressed item weakly, so an item destroyed meanwhile is skipped.
 */
#include "platform/menu.h"

#include <algorithm>

#include "platform/director.h"

namespace platform {

void MenuItem::setEnabled(bool e) {
    enabled_ = e;
    Director::shared().markDirty();
}

Rect MenuItem::rect() const {
    const Rect r = boundingBox();
    // With a touch side of 44, a picture 30 wide grows by 7 on both sides to 44; one 60 wide keeps
    // its width.
    const float growX = std::max(0.f, touchSide_ - r.size.width) / 2;
    const float growY = std::max(0.f, touchSide_ - r.size.height) / 2;
    return {{r.origin.x - growX, r.origin.y - growY},
            {r.size.width + 2 * growX, r.size.height + 2 * growY}};
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        auto keep = shared_from_this();  // the callback may remove this item
        callback_(this);
    }
}

MenuItemSprite::MenuItemSprite(NodePtr normal, NodePtr selected, NodePtr disabled, MenuCallback cb)
    : MenuItem(std::move(cb)),
      normal_(std::move(normal)),
      selected_(std::move(selected)),
      disabled_(std::move(disabled)) {
    for (auto* n : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (!n) continue;
        n->setAnchorPoint({0, 0});
        n->setPosition({0, 0});
    }
    if (normal_) {
        setContentSize(normal_->contentSize());
        addChild(normal_);
    }
    // One node may serve several states, so it is added as a child just once.
    if (selected_ && selected_ != normal_) addChild(selected_);
    if (disabled_ && disabled_ != normal_ && disabled_ != selected_) addChild(disabled_);
    show();
}

void MenuItemSprite::show() {
    Node* shown = normal_.get();
    if (!isEnabled() && disabled_)
        shown = disabled_.get();
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_.get();
    // All are hidden before one is shown, since a node shared by two states could otherwise be
    // hidden again.
    for (auto* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setVisible(false);
    if (shown) shown->setVisible(true);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    show();
}
void MenuItemSprite::unselected() {
    MenuItem::unselected();
    show();
}
void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    show();
}

MenuItemLabel::MenuItemLabel(std::shared_ptr<Label> label, MenuCallback cb)
    : MenuItem(std::move(cb)), label_(std::move(label)) {
    label_->setAnchorPoint({0, 0});
    label_->setPosition({0, 0});
    setContentSize(label_->boundingBox().size);  // the label may come scaled
    // Kept on the item so that showColor can go back to it after a spell of being disabled.
    Node::setColor(label_->color());
    addChild(label_);
}

void MenuItemLabel::setString(const std::string& s) {
    label_->setString(s);
    setContentSize(label_->boundingBox().size);
}

void MenuItemLabel::selected() {
    // The scale is saved only on the change to selected; a second call would otherwise save the
    // enlarged scale and leave the item too big after release.
    if (!isSelected()) baseScale_ = {scaleX(), scaleY()};
    MenuItem::selected();
    setScaleX(baseScale_.x * 1.1f);
    setScaleY(baseScale_.y * 1.1f);
}

void MenuItemLabel::unselected() {
    if (isSelected()) {
        setScaleX(baseScale_.x);
        setScaleY(baseScale_.y);
    }
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    showColor();
}

// The item's own colour is the label's enabled colour; the item itself draws nothing.
void MenuItemLabel::setColor(Color3B c) {
    Node::setColor(c);
    showColor();
}

void MenuItemLabel::setDisabledColor(Color3B c) {
    disabledColor_ = c;
    showColor();
}

void MenuItemLabel::showColor() { label_->setColor(isEnabled() ? color() : disabledColor_); }

MenuItemToggle::MenuItemToggle(std::vector<MenuItemPtr> items, MenuCallback cb)
    : MenuItem(std::move(cb)), items_(std::move(items)) {
    for (auto& i : items_) {
        i->setAnchorPoint({0, 0});
        i->setPosition({0, 0});
        addChild(i);
    }
    setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(int i) {
    if (items_.empty()) return;
    // Wraps in both directions, as % keeps the sign: with 3 items, 3 gives 0 and -1 gives (-1 + 3)
    // % 3 = 2.
    index_ = ((i % int(items_.size())) + int(items_.size())) % int(items_.size());
    for (size_t k = 0; k < items_.size(); ++k) items_[k]->setVisible(int(k) == index_);
    setContentSize(items_[index_]->contentSize());
}

MenuItem* MenuItemToggle::selectedItem() const {
    return items_.empty() ? nullptr : items_[index_].get();
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // The index moves before the callback runs, so the callback sees the new choice.
    setSelectedIndex(index_ + 1);
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (auto* i = selectedItem()) i->selected();
}
void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (auto* i = selectedItem()) i->unselected();
}
void MenuItemToggle::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    for (auto& i : items_) i->setEnabled(e);
}

Menu::Menu() {
    setIgnoreAnchorForPosition(true);
    setContentSize(Director::shared().winSize());
    registerTouch(TouchDispatcher::kMenuPriority, true);
}

MenuItem* Menu::itemAt(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    // The topmost item wins where items overlap.
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().contains(p)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch& t) {
    // A second finger is refused while one is tracked.
    if (tracking_ || !enabled_ || !isVisible()) return false;
    // itemAt looks at the item's own visibility, so a hidden ancestor has to be caught here.
    for (Node* p = parent(); p; p = p->parent())
        if (!p->isVisible()) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    tracking_ = true;
    current_ = item->weak_from_this();
    item->selected();
    return true;
}

void Menu::touchMoved(Touch& t) {
    MenuItem* item = itemAt(t.location);
    auto cur = current_.lock();
    if (item == cur.get()) return;
    // Sliding off deselects, so a release there activates nothing; sliding back on, or onto
    // another item, selects again.
    if (auto* c = dynamic_cast<MenuItem*>(cur.get())) c->unselected();
    current_.reset();
    if (item) {
        item->selected();
        current_ = item->weak_from_this();
    }
}

void Menu::touchEnded(Touch&) {
    tracking_ = false;
    auto cur = current_.lock();
    current_.reset();
    if (auto* c = dynamic_cast<MenuItem*>(cur.get())) {
        // Deselecting must come before activating: a toggle forwards unselected() to its current
        // item, and activate() moves on to the next, which would leave the old one selected.
        c->unselected();
        if (enabled_) c->activate();
    }
}

// Without this override the base class would pass a cancel on to touchEnded, which activates the
// item.
void Menu::touchCancelled(Touch&) {
    tracking_ = false;
    auto cur = current_.lock();
    current_.reset();
    if (auto* c = dynamic_cast<MenuItem*>(cur.get())) c->unselected();
}

void Menu::onExit() {
    // If the menu leaves the scene in mid-press, a tracking_ left true would make touchBegan
    // refuse new touches once it is back.
    tracking_ = false;
    current_.reset();
    Node::onExit();
}

}  // namespace platform
