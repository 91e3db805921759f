#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;       // world point now
    Vec2 startLocation;  // world point where the touch began
    Vec2 previousLocation;
};

// Targeted touch handlers by priority: lower numbers are asked first (menus and
// controls register below 0, screens at 0). A handler claims a touch by returning
// true from touchBegan; a swallowing handler's claim hides the touch from the
// handlers after it. A claimed touch gets its moves and its end.
class TouchDispatcher {
  public:
    static constexpr int kMenuPriority = -128;

    void addHandler(Node* node, int priority, bool swallows);
    void removeHandler(Node* node);
    bool hasHandler(const Node* node) const;

    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void clear();
    size_t activeTouches() const;

  private:
    struct Handler {
        std::weak_ptr<Node> node;
        const Node* key;
        int priority;
        bool swallows;
        uint64_t order;
    };
    struct Active {
        Touch touch;
        std::vector<std::weak_ptr<Node>> claims;
    };
    Active* find(int id);
    void finish(int id, Vec2 location, bool cancelled);

    std::vector<Handler> handlers_;
    std::vector<Active> active_;
    uint64_t nextOrder_ = 0;
};

}  // namespace platform
