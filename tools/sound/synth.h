// Small deterministic synthesiser for the app's sound effects and music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr int kRate = 44100;

using Buffer = std::vector<float>;  // mono samples, -1..1

// Pseudo-random numbers from a fixed seed so every run writes the same file.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float next();  // uniform in [-1, 1)

  private:
    uint32_t state_;
};

float noteHz(int midi);

// Adds a tone at `start` seconds: partials of `hz` with amplitudes `partials`, an attack of
// `attack` s and an exponential decay with time constant `decay` s, cut after `length` s.
// With `wrap` the samples past the end continue at the buffer's start (seamless loops).
void addTone(Buffer& out, float start, float hz, float gain, const std::vector<float>& partials,
             float attack, float decay, float length, bool wrap = false);
// A soft pad note: slow attack and release, slight detune for warmth.
void addPad(Buffer& out, float start, float hz, float gain, float length, bool wrap);

// One-pole low-pass filter in place.
void lowPass(Buffer& b, float cutoffHz);
// Simple reverb (parallel combs plus all-pass); with `loop` the buffer is treated as one
// period of an endless loop so that the tail of the end sounds at the start.
Buffer reverb(const Buffer& dry, float mix, bool loop);
// Scales to the given peak level and applies a short fade-out at the end (not for loops).
void finish(Buffer& b, float peak, bool fadeOut);

bool writeWav(const Buffer& b, const std::string& path);

}  // namespace snd
