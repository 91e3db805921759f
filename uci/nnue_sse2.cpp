// The network's loops in SSE2, which every x86-64 processor has.
#include <immintrin.h>

#include "uci/nnue_simd.h"

namespace eng::nnue {

namespace {

// Eight columns to a register make a tile of 64: for n = 96 one tile runs, then four single
// registers.
struct Sse2 {
    using Reg = __m128i;
    using Sum = __m128i;
    static constexpr int LANES = 8;
    static Reg load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
    static void store(int16_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
    static Reg add(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Sum zero() { return _mm_setzero_si128(); }
    static Sum addClippedSquares(Sum s, Reg v, Reg w) {
        const Reg c = _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(255));
        // For a column of 300 and weight -128, c is 255, the 16-bit product -32640 and the widened
        // one -8323200; each 32-bit lane gains two such products.
        return _mm_add_epi32(s, _mm_madd_epi16(_mm_mullo_epi16(c, w), c));
    }
    static int64_t total(Sum s) {
        // The aligned store below faults without this alignment.
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), s);
        // The first cast makes every addition 64-bit.
        return int64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    }
};

}  // namespace

const Kernels SSE2_KERNELS = {"sse2", accumulateVector<Sse2>, activateVector<Sse2>};

}  // namespace eng::nnue
