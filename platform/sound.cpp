/*
 * Keeps one process-wide engine pointer and falls back to a do-nothing engine while none is
 * installed, so callers of sound() never test for null.
 */
#include "platform/sound.h"

namespace platform {

namespace {

class SilentSound : public SoundEngine {
  public:
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string&) override {}
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    // Nothing is heard, so nothing is reported as playing.
    bool isMusicPlaying() const override { return false; }
    void shutdown() override {}
};

SoundEngine*& current() {
    static SoundEngine* engine = nullptr;
    return engine;
}

}  // namespace

SoundEngine& sound() {
    static SilentSound silent;
    return current() ? *current() : silent;
}

// Only the pointer is stored, so the caller keeps ownership and must install nullptr before
// destroying the engine.
void setSoundEngine(SoundEngine* engine) { current() = engine; }

}  // namespace platform
