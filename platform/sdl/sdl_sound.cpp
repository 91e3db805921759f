#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/log.h"
#include "platform/sdl/sdl_file.h"

namespace platform::sdl {

namespace {

// True when ALSA has a playback device to open (a /dev/snd/pcmC*D*p node).
bool hasAlsaPlayback() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with('p')) return true;
    }
    return false;
}

// The drivers for SDL to try: SDL_AUDIODRIVER when the user set it, else audioDriverList's.
// Left to itself SDL takes ALSA wherever it is built in; without a sound card ALSA (and sndio,
// which plays through it) then fails to open, after libasound has printed its own errors.
std::string audioDrivers() {
    const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    if (chosen && *chosen) return chosen;
    std::vector<std::string> compiled;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) compiled.push_back(SDL_GetAudioDriver(i));
    return audioDriverList(compiled, hasAlsaPlayback());
}

}  // namespace

std::string audioDriverList(const std::vector<std::string>& compiled, bool alsaPlayback) {
    std::string list;
    for (const std::string& name : compiled) {
        // SDL itself only takes these when asked for them by name.
        if (name == "disk" || name == "dummy") continue;
        // sndio plays through ALSA on Linux.
        if ((name == "alsa" || name == "sndio") && !alsaPlayback) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

SdlSound::SdlSound() {
    const std::string drivers = audioDrivers();
    if (drivers.empty()) {
        log("sound: no audio (no driver with a device); sound is off");
        return;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("sound: no audio (%s); sound is off", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("sound: no audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
}

SdlSound::~SdlSound() { shutdown(); }

void SdlSound::shutdown() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : effects_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [path, m] : music_) {
        if (m) Mix_FreeMusic(m);
    }
    effects_.clear();
    music_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* SdlSound::effect(const std::string& path) {
    if (auto it = effects_.find(path); it != effects_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV_RW(openForReading(path), 1);
    if (!c) log("sound: cannot load effect %s: %s", path.c_str(), Mix_GetError());
    effects_[path] = c;
    return c;
}

Mix_Music* SdlSound::music(const std::string& path) {
    if (auto it = music_.find(path); it != music_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS_RW(openForReading(path), 1);
    if (!m) log("sound: cannot load music %s: %s", path.c_str(), Mix_GetError());
    music_[path] = m;
    return m;
}

void SdlSound::preloadEffect(const std::string& path) {
    if (open_) effect(path);
}

void SdlSound::playEffect(const std::string& path) {
    if (!open_) return;
    if (Mix_Chunk* c = effect(path)) Mix_PlayChannel(-1, c, 0);
}

void SdlSound::preloadMusic(const std::string& path) {
    if (open_) music(path);
}

void SdlSound::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    if (Mix_Music* m = music(path)) Mix_PlayMusic(m, loop ? -1 : 0);
}

void SdlSound::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlSound::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlSound::stopMusic() {
    if (open_) Mix_HaltMusic();
}

bool SdlSound::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

}  // namespace platform::sdl
