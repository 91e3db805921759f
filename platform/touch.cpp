/*
 * Routes each touch to the nodes that claim it. Beginning a touch asks the handlers in priority
 * order and records the claimers; moves and the end then go to those claimers alone, without
 * consulting the handler list. Nodes are held weakly, and ones that are gone or not running are
 * skipped. Callbacks may change both lists, so the loops work on copies and look entries up again
 * by id.
 */
#include "platform/touch.h"

#include <algorithm>

#include "platform/director.h"
#include "platform/node.h"

namespace platform {

void TouchDispatcher::addHandler(Node* node, int priority, bool swallows) {
    // Registering again replaces the old entry and puts the node behind others of equal priority.
    removeHandler(node);
    Handler h{node->weak_from_this(), node, priority, swallows, nextOrder_++};
    // Stable by priority; among equals the earlier registration is asked first.
    auto at = std::upper_bound(
        handlers_.begin(), handlers_.end(), h,
        [](const Handler& a, const Handler& b) { return a.priority < b.priority; });
    handlers_.insert(at, std::move(h));
}

void TouchDispatcher::removeHandler(Node* node) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const Handler& h) { return h.key == node; }),
                    handlers_.end());
}

bool TouchDispatcher::hasHandler(const Node* node) const {
    // The key is a bare address that a later node could reuse, so an expired entry does not count.
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const Handler& h) { return h.key == node && !h.node.expired(); });
}

TouchDispatcher::Active* TouchDispatcher::find(int id) {
    for (auto& a : active_)
        if (a.touch.id == id) return &a;
    return nullptr;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (Director::shared().inTransition()) return;
    // An id that begins again without having ended has its earlier touch cancelled first.
    if (find(id)) finish(id, location, true);
    active_.push_back({Touch{id, location, location, location}, {}});
    // Handlers may register or unregister while being asked.
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        auto node = h.node.lock();
        // The snapshot may hold handlers removed by an earlier callback, so each is checked
        // against the live list. Handlers added meanwhile are not asked about this touch.
        if (!node || !hasHandler(node.get()) || !node->isRunning()) continue;
        Active* a = find(id);
        if (!a) return;
        Touch t = a->touch;
        if (!node->touchBegan(t)) continue;
        // The callback may have grown or shrunk active_, which invalidates the old pointer.
        if ((a = find(id))) a->claims.push_back(node);
        if (h.swallows) break;
    }
    Active* a = find(id);
    // A touch nobody claimed is forgotten, so its later moves and end are ignored.
    if (a && a->claims.empty()) active_.erase(active_.begin() + (a - active_.data()));
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    Active* a = find(id);
    if (!a) return;
    a->touch.previousLocation = a->touch.location;
    a->touch.location = location;
    auto claims = a->claims;
    Touch t = a->touch;
    for (auto& w : claims)
        if (auto node = w.lock(); node && node->isRunning()) node->touchMoved(t);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) { finish(id, location, false); }

void TouchDispatcher::touchCancelled(int id, Vec2 location) { finish(id, location, true); }

void TouchDispatcher::finish(int id, Vec2 location, bool cancelled) {
    Active* a = find(id);
    if (!a) return;
    a->touch.previousLocation = a->touch.location;
    a->touch.location = location;
    // The entry is taken out before the callbacks run, so a nested call with the same id cannot
    // finish it twice.
    Active done = std::move(*a);
    active_.erase(active_.begin() + (a - active_.data()));
    for (auto& w : done.claims) {
        auto node = w.lock();
        if (!node || !node->isRunning()) continue;
        if (cancelled)
            node->touchCancelled(done.touch);
        else
            node->touchEnded(done.touch);
    }
}

void TouchDispatcher::clear() {
    handlers_.clear();
    active_.clear();
}

size_t TouchDispatcher::activeTouches() const { return active_.size(); }

}  // namespace platform
