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
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    pending_ = std::move(scene);
    applyPendingScene();
}

void Director::replaceScene(ScenePtr scene) {
    if (!scene) return;
    pending_ = std::move(scene);
    markDirty();
}

void Director::applyPendingScene() {
    if (!pending_) return;
    ScenePtr next = std::move(pending_);
    ScenePtr old = std::move(running_);
    touch_.clear();
    if (auto* t = dynamic_cast<TransitionFadeDown*>(next.get())) {
        // The outgoing scene stays alive (and drawn) until the transition ends.
        if (auto* oldT = dynamic_cast<TransitionFadeDown*>(old.get())) {
            ScenePtr oldOut = oldT->out_;
            if (oldOut && oldOut->isRunning()) oldOut->onExit();
            graveyard_.push_back(oldOut);
            graveyard_.push_back(old);
            old = oldT->in_;
        }
        running_ = next;
        t->begin(old);
    } else {
        if (old && old->isRunning()) old->onExit();
        if (auto* oldT = dynamic_cast<TransitionFadeDown*>(old.get())) {
            for (auto* s : {oldT->in_.get(), oldT->out_.get()})
                if (s && s != next.get() && s->isRunning()) s->onExit();
            graveyard_.push_back(oldT->in_);
            graveyard_.push_back(oldT->out_);
        }
        running_ = next;
        if (!running_->isRunning()) running_->onEnter();
    }
    if (old) graveyard_.push_back(std::move(old));
    markDirty();
}

void Director::tick(float dt) {
    if (!animating_) return;
    if (!paused_ && running_) {
        std::vector<NodePtr> nodes;
        if (auto* t = dynamic_cast<TransitionFadeDown*>(running_.get())) {
            t->advance(dt);
            if (t->out_) t->out_->collectUpdatable(nodes);
            if (t->in_) t->in_->collectUpdatable(nodes);
            if (t->finished() && !pending_) {
                ScenePtr in = t->in_;
                if (t->out_ && t->out_->isRunning()) t->out_->onExit();
                graveyard_.push_back(t->out_);
                graveyard_.push_back(running_);
                running_ = in;
                t->out_.reset();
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
    dirty_ = false;
    if (!renderer_) return;
    renderer_->beginFrame({0, 0, 0, 255});
    if (auto* t = dynamic_cast<TransitionFadeDown*>(running_.get()))
        t->drawTiles(*renderer_);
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
    auto handlers = keyHandlers_;
    for (auto& w : handlers)
        if (auto p = w.lock(); p && p->isRunning() && p->isKeypadEnabled()) p->keyBackClicked();
}

void Director::handleMenuKey() {
    auto handlers = keyHandlers_;
    for (auto& w : handlers)
        if (auto p = w.lock(); p && p->isRunning() && p->isKeypadEnabled()) p->keyMenuClicked();
}

bool Director::inTransition() const {
    return dynamic_cast<TransitionFadeDown*>(running_.get()) != nullptr;
}

void Director::reset() {
    pending_.reset();
    ScenePtr old = std::move(running_);
    if (auto* t = dynamic_cast<TransitionFadeDown*>(old.get())) {
        if (t->out_ && t->out_->isRunning()) t->out_->onExit();
        if (t->in_ && t->in_->isRunning()) t->in_->onExit();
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
