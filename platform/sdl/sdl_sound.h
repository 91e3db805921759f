#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace platform::sdl {

// The audio drivers to try, in SDL's order (`compiled`): SDL's file and silent drivers never,
// those that open ALSA (alsa, sndio) only with an ALSA playback device, so that a machine
// without audio starts quietly.
std::string audioDriverList(const std::vector<std::string>& compiled, bool alsaPlayback);

// Effects and one music track through SDL2_mixer. Without an audio device every call
// does nothing (logged once) and no music is reported as playing. SDL_AUDIODRIVER, when
// set, chooses the driver; otherwise audioDriverList does.
class SdlSound : public SoundEngine {
  public:
    SdlSound();
    ~SdlSound() override;
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool hasDevice() const { return open_; }

    void preloadEffect(const std::string& path) override;
    void playEffect(const std::string& path) override;
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void shutdown() override;

  private:
    Mix_Chunk* effect(const std::string& path);
    Mix_Music* music(const std::string& path);

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, Mix_Music*> music_;
};

}  // namespace platform::sdl
