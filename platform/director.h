#pragma once

#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "platform/touch.h"

namespace platform {

class Node;
class Scene;
class Renderer;
class TextEngine;
class Transition;
using ScenePtr = std::shared_ptr<Scene>;

// Runs one scene at a time on the one UI thread. Time is virtual: the backend (or a
// test) passes each frame's time step to mainLoop/tick.
class Director {
  public:
    static Director& shared();

    // Set by the backend before the app launches.
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void setTextEngine(TextEngine* t) { textEngine_ = t; }
    TextEngine* textEngine() const { return textEngine_; }
    void setWinSize(Size s) { winSize_ = s; }
    Size winSize() const { return winSize_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }

    void runWithScene(ScenePtr scene);
    // Takes effect at the end of the current frame; the old scene is destroyed only
    // then, so a handler of the old scene may call this safely. A Transition (see
    // platform/transition.h) shows the change before its incoming scene runs.
    void replaceScene(ScenePtr scene);
    Scene* runningScene() const { return running_.get(); }
    bool inTransition() const;

    // pause/resume freeze timers and actions but keep drawing; stop/startAnimation
    // stop the whole frame loop (the app in the background).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // Ends the app: the backend leaves its loop when it sees hasEnded().
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // One frame: timers and actions advance by dt, then a pending scene change is
    // made. Does nothing while the frame loop is stopped.
    void tick(float dt);
    // Draws the running scene (or transition) through the renderer.
    void drawScene();
    // tick + drawScene.
    void mainLoop(float dt);
    // True when something may look different since the last drawScene.
    bool needsRedraw() const { return dirty_; }
    void markDirty() { dirty_ = true; }

    TouchDispatcher& touchDispatcher() { return touch_; }
    // Device keys go to every running layer with key input on.
    void handleBackKey();
    void handleMenuKey();
    void addKeyHandler(Node* layer);
    void removeKeyHandler(Node* layer);

    // Drops the running scene and all state; for tests and for the launcher's exit.
    void reset();

  private:
    Director() = default;
    void applyPendingScene();
    static Transition* transition(const ScenePtr& scene);
    // Ends a scene that is leaving and keeps it alive to the end of the frame.
    void retire(const ScenePtr& scene);

    Renderer* renderer_ = nullptr;
    TextEngine* textEngine_ = nullptr;
    Size winSize_{480, 800};
    double animationInterval_ = 1.0 / 60;
    ScenePtr running_;
    ScenePtr pending_;
    std::vector<ScenePtr> graveyard_;
    std::vector<std::weak_ptr<Node>> keyHandlers_;
    TouchDispatcher touch_;
    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool dirty_ = true;
};

}  // namespace platform
