// The network's loops in NEON, which every aarch64 processor has.
#include <arm_neon.h>

#include "uci/nnue_simd.h"

namespace eng::nnue {

namespace {

struct Neon {
    using Reg = int16x8_t;
    using Sum = int32x4_t;
    static constexpr int LANES = 8;
    static Reg load(const int16_t* p) { return vld1q_s16(p); }
    static void store(int16_t* p, Reg v) { vst1q_s16(p, v); }
    static Reg add(Reg a, Reg b) { return vaddq_s16(a, b); }
    static Reg sub(Reg a, Reg b) { return vsubq_s16(a, b); }
    static Sum zero() { return vdupq_n_s32(0); }
    // Multiplying by the weight first keeps c * w in 16 bits; the second multiply by c widens.
    // Lane i takes columns i and i + 4, not neighbours as in the x86 sets, which leaves the total
    // unchanged.
    static Sum addClippedSquares(Sum s, Reg v, Reg w) {
        const Reg c = vminq_s16(vmaxq_s16(v, vdupq_n_s16(0)), vdupq_n_s16(255));
        const Reg cw = vmulq_s16(c, w);
        s = vmlal_s16(s, vget_low_s16(cw), vget_low_s16(c));
        return vmlal_high_s16(s, cw, c);
    }
    // Widens while adding across, so the four lanes cannot overflow the result.
    static int64_t total(Sum s) { return vaddlvq_s32(s); }
};

}  // namespace

const Kernels NEON_KERNELS = {"neon", accumulateVector<Neon>, activateVector<Neon>};

}  // namespace eng::nnue
