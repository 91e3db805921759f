/*
 * Stands in for the sound engine in tests: it plays nothing, appends a text per request to one
 * list in call order, and keeps a flag that play and resume set and pause and stop clear. Stopping
 * adds no text, so only the flag shows it.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/sound.h"

// Remembers every call, by the file's base name.
class RecordingSound : public platform::SoundEngine {
  public:
    std::vector<std::string> calls;
    bool playing = false;

    // Without a slash, npos + 1 wraps to 0 and the whole name stays.
    static std::string base(const std::string& p) { return p.substr(p.find_last_of('/') + 1); }
    void preloadEffect(const std::string& p) override { calls.push_back("preload " + base(p)); }
    void playEffect(const std::string& p) override { calls.push_back("effect " + base(p)); }
    void preloadMusic(const std::string& p) override { calls.push_back("preloadMusic " + base(p)); }
    void playMusic(const std::string& p, bool loop) override {
        calls.push_back("music " + base(p) + (loop ? " loop" : ""));
        playing = true;
    }
    void pauseMusic() override {
        calls.push_back("pause");
        playing = false;
    }
    void resumeMusic() override {
        calls.push_back("resume");
        playing = true;
    }
    void stopMusic() override { playing = false; }
    bool isMusicPlaying() const override { return playing; }
    void shutdown() override { calls.push_back("shutdown"); }
    int count(const std::string& call) const {
        int n = 0;
        // Whole texts are compared: "music a.mp3" does not count "music a.mp3 loop".
        for (auto& c : calls) n += c == call;
        return n;
    }
};
