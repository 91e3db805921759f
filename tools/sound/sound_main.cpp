// Synthesises the sound effects and the background music.
//   chess-sound --out DIR
// Writes the .wav effects and, for the names the app loads as MP3, PCM sources
// (move.wav, game_start.wav, musicbg.wav) into DIR/mp3-source for the encoder.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/sound/synth.h"

namespace {

using snd::Buffer;
using snd::kRate;
using snd::noteHz;

Buffer seconds(float s) { return Buffer(static_cast<size_t>(s * kRate), 0.0f); }

// Soft UI click: a short pitched tick with a breath of noise.
Buffer button() {
    Buffer b = seconds(0.09f);
    snd::addTone(b, 0, 1320, 0.6f, {1, 0.3f}, 0.001f, 0.012f, 0.08f);
    snd::addTone(b, 0, 660, 0.4f, {1}, 0.001f, 0.02f, 0.08f);
    snd::Noise n(7);
    for (size_t i = 0; i < 300 && i < b.size(); ++i) b[i] += n.next() * 0.25f * (1 - i / 300.0f);
    snd::lowPass(b, 6000);
    snd::finish(b, 0.6f, true);
    return b;
}

// Wooden piece set down on the board: a low knock and a short bright tap.
Buffer move() {
    Buffer b = seconds(0.22f);
    snd::addTone(b, 0, 180, 0.9f, {1, 0.4f, 0.15f}, 0.001f, 0.035f, 0.2f);
    snd::addTone(b, 0, 920, 0.35f, {1, 0.2f}, 0.0005f, 0.012f, 0.1f);
    snd::Noise n(11);
    for (size_t i = 0; i < 700 && i < b.size(); ++i)
        b[i] += n.next() * 0.5f * std::exp(-i / 120.0f);
    snd::lowPass(b, 3500);
    snd::finish(b, 0.8f, true);
    return b;
}

const std::vector<float> kBell = {1, 0.45f, 0.2f, 0.12f, 0.05f};

// Rising major arpeggio with a final chord.
Buffer win() {
    Buffer b = seconds(1.8f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        snd::addTone(b, i * 0.12f, noteHz(notes[i]), 0.5f, kBell, 0.004f, 0.5f, 1.3f);
    for (int m : {72, 76, 79, 84}) snd::addTone(b, 0.5f, noteHz(m), 0.3f, kBell, 0.01f, 0.6f, 1.3f);
    b = snd::reverb(b, 0.25f, false);
    snd::finish(b, 0.75f, true);
    return b;
}

// Falling minor phrase, soft and short.
Buffer fail() {
    Buffer b = seconds(1.4f);
    const int notes[] = {67, 63, 60};
    for (int i = 0; i < 3; ++i)
        snd::addTone(b, i * 0.2f, noteHz(notes[i]), 0.5f, {1, 0.3f, 0.1f}, 0.01f, 0.35f, 0.9f);
    snd::addTone(b, 0.6f, noteHz(48), 0.35f, {1, 0.2f}, 0.02f, 0.5f, 0.8f);
    b = snd::reverb(b, 0.25f, false);
    snd::lowPass(b, 4000);
    snd::finish(b, 0.7f, true);
    return b;
}

// Bubbles: quick upward chirps at irregular but fixed intervals.
Buffer waterout() {
    Buffer b = seconds(0.9f);
    snd::Noise n(23);
    float t = 0;
    for (int i = 0; i < 14; ++i) {
        float f0 = 500 + (n.next() + 1) * 350, len = 0.04f + (n.next() + 1) * 0.02f;
        size_t s0 = static_cast<size_t>(t * kRate), sl = static_cast<size_t>(len * kRate);
        double phase = 0;
        for (size_t k = 0; k < sl && s0 + k < b.size(); ++k) {
            double u = static_cast<double>(k) / sl;
            phase += 6.283185307179586 * f0 * (1 + 1.5 * u) / kRate;
            b[s0 + k] += static_cast<float>(std::sin(phase) * std::sin(3.14159265 * u) * 0.5 *
                                            (1 - t / 1.0f));
        }
        t += 0.03f + (n.next() + 1) * 0.025f;
    }
    b = snd::reverb(b, 0.2f, false);
    snd::finish(b, 0.6f, true);
    return b;
}

// Sparkle: a shower of high bell notes over a rising shimmer.
Buffer magic() {
    Buffer b = seconds(1.6f);
    snd::Noise n(31);
    const int scale[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 18; ++i) {
        int m = scale[static_cast<int>((n.next() + 1) * 3.99f)];
        snd::addTone(b, i * 0.045f, noteHz(m), 0.22f, {1, 0.2f}, 0.002f, 0.18f, 0.6f);
    }
    for (int m : {72, 79}) snd::addTone(b, 0, noteHz(m), 0.18f, {1, 0.5f, 0.25f}, 0.3f, 0.6f, 1.5f);
    b = snd::reverb(b, 0.35f, false);
    snd::finish(b, 0.65f, true);
    return b;
}

// Two-note welcome chime.
Buffer gameStart() {
    Buffer b = seconds(1.3f);
    snd::addTone(b, 0, noteHz(76), 0.5f, kBell, 0.004f, 0.45f, 1.0f);
    snd::addTone(b, 0.16f, noteHz(83), 0.5f, kBell, 0.004f, 0.55f, 1.1f);
    b = snd::reverb(b, 0.25f, false);
    snd::finish(b, 0.7f, true);
    return b;
}

// Calm 32-second loop: a pad over Cmaj7 - Am7 - Fmaj7 - G6 twice, a slow plucked
// arpeggio and a soft bass. Notes that ring past the end wrap to the start, and the
// reverb runs over the loop as a cycle, so the end joins the start without a seam.
Buffer music() {
    const float bar = 4.0f;
    Buffer b = seconds(8 * bar);
    const int chords[4][4] = {
        {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const int bass[4] = {36, 33, 29, 31};
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int k = 0; k < 8; ++k) {
        const int* c = chords[k % 4];
        float t0 = k * bar;
        for (int i = 0; i < 4; ++i) snd::addPad(b, t0, noteHz(c[i]), 0.05f, bar + 1.6f, true);
        snd::addTone(b, t0, noteHz(bass[k % 4]), 0.22f, {1, 0.35f, 0.1f}, 0.02f, 1.6f, bar + 0.5f,
                     true);
        for (int s = 0; s < 8; ++s) {
            int m = c[pattern[s]] + 12;
            float gain = (s % 2 ? 0.07f : 0.1f) * (k >= 4 ? 1.0f : 0.85f);
            snd::addTone(b, t0 + s * 0.5f, noteHz(m), gain, {1, 0.35f, 0.12f, 0.05f}, 0.005f, 0.7f,
                         2.0f, true);
        }
    }
    // Low-pass as a cycle: filter two periods and keep the second.
    Buffer twice(b);
    twice.insert(twice.end(), b.begin(), b.end());
    snd::lowPass(twice, 3200);
    b.assign(twice.begin() + b.size(), twice.end());
    b = snd::reverb(b, 0.3f, true);
    snd::finish(b, 0.55f, false);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: chess-sound --out DIR\n");
        return 2;
    }
    std::string src = out + "/mp3-source";
    std::filesystem::create_directories(src);
    bool ok = snd::writeWav(button(), out + "/button.wav") &&
              snd::writeWav(win(), out + "/win.wav") && snd::writeWav(fail(), out + "/fail.wav") &&
              snd::writeWav(waterout(), out + "/waterout.wav") &&
              snd::writeWav(magic(), out + "/magic.wav") &&
              snd::writeWav(move(), src + "/move.wav") &&
              snd::writeWav(gameStart(), src + "/game_start.wav") &&
              snd::writeWav(music(), src + "/musicbg.wav");
    if (!ok) std::fprintf(stderr, "cannot write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
