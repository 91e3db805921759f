// Deterministic value noise for subtle textures (wood grain, marble, paper).
#pragma once

#include <cstdint>

namespace art {

// Hash of integer lattice coordinates and a seed to [0, 1).
float hash01(int x, int y, uint32_t seed);
// Smoothly interpolated lattice noise in [0, 1).
float valueNoise(float x, float y, uint32_t seed);
// Sum of octaves (fractal noise) in [0, 1).
float fractalNoise(float x, float y, uint32_t seed, int octaves);

}  // namespace art
