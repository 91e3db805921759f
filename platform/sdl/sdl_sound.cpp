#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include "platform/log.h"
#include "platform/sdl/sdl_file.h"

namespace platform::sdl {

SdlSound::SdlSound() {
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
