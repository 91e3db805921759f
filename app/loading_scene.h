#pragma once

#include "app/cs_layer.h"

// The splash: preloads the sprite sheet and sounds, starts the engine, and hands
// over to the main menu after 1.5 s.
class LoadingScene : public CSLayer {
  public:
    static platform::ScenePtr scene();
    static std::shared_ptr<LoadingScene> create();
    bool init() override;

    void initSpriteFrames();
    void initAudio();
    void loadFinished();

    static constexpr float kSplashSeconds = 1.5f;
};
