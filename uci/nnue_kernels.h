// The network's inner loops, one set for each instruction set the program carries. Every set
// gives the same numbers as the plain one.
#pragma once

#include <cstdint>

namespace eng::nnue {

struct Kernels {
    const char* name;
    // dst = src + the rows of adds - the rows of subs over n columns, in wrapping int16.
    // n is a multiple of 32.
    void (*accumulate)(int16_t* dst, const int16_t* src, const int16_t* const* adds, int addCount,
                       const int16_t* const* subs, int subCount, int n);
    // The output layer's sum: each column of us and them clipped to [0, 255] and squared, times
    // its weight (w[0, n) for us, w[n, 2n) for them). Vector sets need weights within +-128,
    // which keep every product in 16 bits and a side's lane sums in 32.
    int64_t (*activate)(const int16_t* us, const int16_t* them, const int16_t* w, int n);
};

extern const Kernels PLAIN_KERNELS;
#if defined(__x86_64__)
extern const Kernels SSE2_KERNELS, AVX2_KERNELS;
#elif defined(__aarch64__)
extern const Kernels NEON_KERNELS;
#endif

}  // namespace eng::nnue
