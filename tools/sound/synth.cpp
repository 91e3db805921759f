/*
 * Builds sound as float samples and writes it as 16-bit mono WAV. Notes are added onto a buffer
 * the caller has already sized, so they mix and their sum may exceed 1 for a while. Filtering and
 * reverb then work on the mix, and scaling to the wanted peak comes last, because the earlier
 * steps change the level. The output depends only on the arguments and the noise seed.
 */
#include "tools/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace snd {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

float Noise::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to just
    // under 2, so the result never reaches 1.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}

// Each 12 steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
float noteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

void addTone(Buffer& out, float start, float hz, float gain, const std::vector<float>& partials,
             float attack, float decay, float length, bool wrap) {
    int n0 = static_cast<int>(std::lround(start * kRate));
    int len = static_cast<int>(length * kRate);
    // A very short tone (len below 4) gets a fade of 0, and the test in the loop then never
    // divides by it.
    int fadeLen = std::min(len / 4, kRate / 50);  // 20 ms release so the cut never clicks
    int size = static_cast<int>(out.size());
    for (int i = 0; i < len; ++i) {
        int idx = n0 + i;
        if (wrap) idx %= size;
        if (idx < 0 || idx >= size) continue;
        double t = static_cast<double>(i) / kRate;
        // With an attack of 0 the first branch is never taken, so there is no division by zero.
        double env = (t < attack ? t / attack : 1.0) * std::exp(-t / decay);
        if (i > len - fadeLen) env *= static_cast<double>(len - i) / fadeLen;
        double v = 0;
        // Entry p sounds at p + 1 times the base frequency, so the first entry is the fundamental.
        for (size_t p = 0; p < partials.size(); ++p)
            v += partials[p] * std::sin(kTwoPi * hz * (p + 1) * t);
        out[idx] += static_cast<float>(v * env * gain);
    }
}

void addPad(Buffer& out, float start, float hz, float gain, float length, bool wrap) {
    int n0 = static_cast<int>(std::lround(start * kRate));
    int len = static_cast<int>(length * kRate);
    int size = static_cast<int>(out.size());
    const double attack = 1.2, release = 1.6;
    for (int i = 0; i < len; ++i) {
        int idx = n0 + i;
        if (wrap) idx %= size;
        if (idx < 0 || idx >= size) continue;
        double t = static_cast<double>(i) / kRate, rest = length - t;
        // The lowest of the three limits wins, so a note shorter than 2.8 s starts its release
        // before it reaches full level.
        double env = std::min({1.0, t / attack, rest / release});
        // Smooths the straight ramps so that they start and end level: 0.25 becomes 0.15625, and
        // 0.5 stays 0.5.
        env = env * env * (3 - 2 * env);
        // The second sine is 0.3 % sharp and beats slowly against the first, 0.6 times a second at
        // 200 Hz.
        double v = std::sin(kTwoPi * hz * t) + 0.6 * std::sin(kTwoPi * hz * 1.003 * t + 1.0) +
                   0.25 * std::sin(kTwoPi * hz * 2.0 * t) + 0.1 * std::sin(kTwoPi * hz * 3.0 * t);
        out[idx] += static_cast<float>(v * env * gain);
    }
}

void lowPass(Buffer& b, float cutoffHz) {
    float a = 1.0f - std::exp(-static_cast<float>(kTwoPi) * cutoffHz / kRate);
    float y = 0;
    // y is updated first and then stored in x, so each sample carries the filter's state on to the
    // next.
    for (float& x : b) x = y += a * (x - y);
}

Buffer reverb(const Buffer& dry, float mix, bool loop) {
    const int combs[] = {1557, 1617, 1491, 1422, 1277, 1356};
    const int allpass[] = {225, 556};
    size_t n = dry.size();
    // For a loop, run over two periods and keep the second: its start already holds the
    // tail of the first period's end.
    size_t total = loop ? 2 * n : n;
    Buffer wet(total, 0.0f);
    for (int d : combs) {
        std::vector<float> line(d, 0.0f);
        float damp = 0;
        for (size_t i = 0; i < total; ++i) {
            float in = dry[i % n] * (loop || i < n ? 1.0f : 0.0f);
            // The slot still holds what was written d samples ago, so it must be read before it is
            // overwritten below.
            float outv = line[i % d];
            damp = outv * 0.7f + damp * 0.3f;
            // The feedback of 0.82 is below 1, so the echoes die away; the damping before it dulls
            // them a little more on each pass.
            line[i % d] = in + damp * 0.82f;
            // The divisor is the number of combs and has to change with that list.
            wet[i] += outv / 6.0f;
        }
    }
    for (int d : allpass) {
        std::vector<float> line(d, 0.0f);
        for (size_t i = 0; i < total; ++i) {
            float buf = line[i % d];
            // The all-pass filters run one after the other in place. The input wet[i] is needed
            // again for the delay line, so the result is stored last.
            float outv = -wet[i] + buf;
            line[i % d] = wet[i] + buf * 0.5f;
            wet[i] = outv;
        }
    }
    Buffer out(n);
    size_t off = loop ? n : 0;
    for (size_t i = 0; i < n; ++i) out[i] = dry[i] * (1 - mix) + wet[i + off] * mix;
    return out;
}

void finish(Buffer& b, float peak, bool fadeOut) {
    // The small floor avoids dividing by zero for a silent buffer.
    float m = 1e-6f;
    for (float x : b) m = std::max(m, std::abs(x));
    for (float& x : b) x *= peak / m;
    if (fadeOut) {
        size_t f = std::min<size_t>(b.size(), kRate / 100);
        // Runs backwards from the last sample, which becomes 0, over at most 441 samples (10 ms).
        for (size_t i = 0; i < f; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / f;
    }
}

bool writeWav(const Buffer& b, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Writes the bytes lowest first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        unsigned char c[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 24)};
        std::fwrite(c, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char c[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(c, 1, 2, f);
    };
    uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The 36 is the rest of the header: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's head.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float x : b) {
        // Clamping comes first, since a louder sample would wrap round to the opposite sign in 16
        // bits.
        long s = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    // Closing writes out what is still buffered, so an error there makes the result false.
    return std::fclose(f) == 0;
}

}  // namespace snd
