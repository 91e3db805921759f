/*
 * Runs the frame: mainLoop calls tick, which updates nodes and then switches scenes, and
 * afterwards drawScene. A replacement scene waits in pending_ until the updates are over, and the
 * scenes it displaces go to graveyard_, emptied at the end of tick, so code can replace the scene
 * it is running in without being destroyed under its own feet. A transition occupies running_ like
 * a scene and gives access to both the outgoing and the incoming one until its incoming scene
 * takes over.
 */
#include "platform/director.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/transition.h"

namespace platform {

Director& Director::shared() {
    static Director d;
    return d;
}

void Director::runWithScene(ScenePtr scene) {
    // Only the first scene is applied at once; with one already running, the new scene waits for
    // the next tick.
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    pending_ = std::move(scene);
    applyPendingScene();
}

void Director::replaceScene(ScenePtr scene) {
    if (!scene) return;
    // A second call before the next tick overwrites the first, so the last scene asked for wins.
    pending_ = std::move(scene);
    markDirty();
}

void Director::applyPendingScene() {
    if (!pending_) return;
    ScenePtr next = std::move(pending_);
    ScenePtr old = std::move(running_);
    touch_.clear();
    if (Transition* cut = transition(old)) {
        // A transition replaced before it finished: its incoming scene is the one replaced.
        retire(cut->outScene());
        // cut is a plain pointer into old, which the next line overwrites, so this copy keeps the
        // transition alive. If C replaces a running A to B transition, A is retired here and B
        // becomes the old scene.
        graveyard_.push_back(old);
        old = cut->inScene();
    }
    running_ = next;
    if (Transition* t = transition(next)) {
        // The outgoing scene stays alive (and drawn) until the transition ends.
        t->begin(old);
    } else {
        // Leaving and entering again, a scene that replaces itself gets its touch back.
        if (old && old->isRunning()) old->onExit();
        if (!next->isRunning()) next->onEnter();
    }
    if (old) graveyard_.push_back(std::move(old));
    markDirty();
}

Transition* Director::transition(const ScenePtr& scene) {
    return scene ? scene->asTransition() : nullptr;
}

void Director::retire(const ScenePtr& scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    graveyard_.push_back(scene);
}

void Director::tick(float dt) {
    if (!animating_) return;
    if (!paused_ && running_) {
        // Nodes are collected before any update runs because updates may change the tree. The
        // isRunning test below then skips nodes that an earlier update took off the stage.
        std::vector<NodePtr> nodes;
        if (Transition* t = transition(running_)) {
            t->advance(dt);
            if (t->outScene()) t->outScene()->collectUpdatable(nodes);
            if (t->inScene()) t->inScene()->collectUpdatable(nodes);
            // With another scene pending, the finished transition is left to applyPendingScene,
            // which retires the outgoing scene itself.
            if (t->finished() && !pending_) {
                retire(t->outScene());
                // Keeps the transition alive while running_ is overwritten, since t still points
                // to it.
                graveyard_.push_back(running_);
                running_ = t->inScene();
            }
            markDirty();
        } else {
            running_->collectUpdatable(nodes);
        }
        for (auto& n : nodes)
            if (n->isRunning()) n->update(dt);
    }
    applyPendingScene();
    // Scenes replaced during this frame die here, after all their code has run.
    graveyard_.clear();
    keyHandlers_.erase(std::remove_if(keyHandlers_.begin(), keyHandlers_.end(),
                                      [](const std::weak_ptr<Node>& w) { return w.expired(); }),
                       keyHandlers_.end());
}

void Director::drawScene() {
    // Cleared before drawing, so a change marked during the drawing still asks for another frame.
    dirty_ = false;
    if (!renderer_) return;
    renderer_->beginFrame({0, 0, 0, 255});
    if (Transition* t = transition(running_))
        t->drawTransition(*renderer_);
    else if (running_)
        running_->visit(*renderer_, Transform{}, 255);
    renderer_->endFrame();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    tick(dt);
    drawScene();
}

void Director::addKeyHandler(Node* layer) {
    // Removing first keeps one entry per layer and moves a layer that registers again to the end
    // of the order.
    removeKeyHandler(layer);
    keyHandlers_.push_back(layer->weak_from_this());
}

void Director::removeKeyHandler(Node* layer) {
    keyHandlers_.erase(std::remove_if(keyHandlers_.begin(), keyHandlers_.end(),
                                      [&](const std::weak_ptr<Node>& w) {
                                          auto p = w.lock();
                                          return !p || p.get() == layer;
                                      }),
                       keyHandlers_.end());
}

void Director::handleBackKey() {
    // Works on a copy because a handler may register or remove layers during the loop. The lock
    // keeps each node alive through its call, and testing isRunning in turn passes over layers
    // that an earlier handler closed.
    auto handlers = keyHandlers_;
    for (auto& w : handlers)
        if (auto p = w.lock(); p && p->isRunning() && p->isKeypadEnabled()) p->keyBackClicked();
}

void Director::handleMenuKey() {
    auto handlers = keyHandlers_;
    for (auto& w : handlers)
        if (auto p = w.lock(); p && p->isRunning() && p->isKeypadEnabled()) p->keyMenuClicked();
}

bool Director::inTransition() const { return transition(running_) != nullptr; }

// Leaves running_ empty, so the next runWithScene applies its scene at once. The renderer stays
// set.
void Director::reset() {
    pending_.reset();
    ScenePtr old = std::move(running_);
    if (Transition* t = transition(old)) {
        // During a transition both inner scenes may be running, so each gets its onExit before the
        // transition itself does.
        for (const ScenePtr& s : {t->outScene(), t->inScene()})
            if (s && s->isRunning()) s->onExit();
    }
    if (old && old->isRunning()) old->onExit();
    old.reset();
    graveyard_.clear();
    keyHandlers_.clear();
    touch_.clear();
    paused_ = false;
    animating_ = true;
    ended_ = false;
    dirty_ = true;
}

}  // namespace platform
