#pragma once

#include <string>

namespace platform {

// Sound effects and one looping music track. Paths are full paths. Implementations
// must work silently when no audio device exists.
class SoundEngine {
  public:
    virtual ~SoundEngine() = default;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void shutdown() = 0;
};

// The engine the app uses; a silent one until a backend installs its own.
SoundEngine& sound();
void setSoundEngine(SoundEngine* engine);  // nullptr restores the silent engine

}  // namespace platform
