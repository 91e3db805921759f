// The network's loops in AVX2, built with its compiler option and used only where the
// processor has it.
#include <immintrin.h>

#include "uci/nnue_simd.h"

namespace eng::nnue {

namespace {

// With sixteen columns to a register, an accumulate tile covers 128: for n = 160 one tile runs,
// then two single registers.
struct Avx2 {
    using Reg = __m256i;
    using Sum = __m256i;
    static constexpr int LANES = 16;
    static Reg load(const int16_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p));
    }
    static void store(int16_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
    static Reg add(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
    static Sum zero() { return _mm256_setzero_si256(); }
    // The low 16 bits of c * w are exact while weights stay within +-128: 255 * 128 = 32640 fits,
    // 255 * 129 would wrap. The second multiply by c widens to 32 bits and adds neighbouring
    // pairs, so sixteen columns land in eight lanes.
    static Sum addClippedSquares(Sum s, Reg v, Reg w) {
        const Reg c =
            _mm256_min_epi16(_mm256_max_epi16(v, _mm256_setzero_si256()), _mm256_set1_epi16(255));
        return _mm256_add_epi32(s, _mm256_madd_epi16(_mm256_mullo_epi16(c, w), c));
    }
    static int64_t total(Sum s) {
        alignas(32) int32_t lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), s);
        int64_t t = 0;
        // Widened to 64 bits because the lanes together may exceed 32.
        for (int32_t l : lanes) t += l;
        return t;
    }
};

}  // namespace

const Kernels AVX2_KERNELS = {"avx2", accumulateVector<Avx2>, activateVector<Avx2>};

}  // namespace eng::nnue
