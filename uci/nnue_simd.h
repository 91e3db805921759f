// The vector loops of the network, written once over an instruction set's registers `V`:
// V::Reg, V::LANES (int16 columns a register holds), load, store, add, sub, and
// V::Sum with zero, addClippedSquares (adds w * c * c of a register of columns, c clipped to
// [0, 255]) and total. Included by each instruction set's file only, whose own compiler
// options build it; internal linkage keeps one set's code from standing in for another's.
#pragma once

#include <cstdint>

#include "uci/nnue_kernels.h"

namespace eng::nnue {
namespace {

template <class V, int R>
inline void accumulateTile(int16_t* dst, const int16_t* src, const int16_t* const* adds,
                           int addCount, const int16_t* const* subs, int subCount, int at) {
    typename V::Reg r[R];
    for (int k = 0; k < R; ++k) r[k] = V::load(src + at + k * V::LANES);
    for (int a = 0; a < addCount; ++a)
        for (int k = 0; k < R; ++k) r[k] = V::add(r[k], V::load(adds[a] + at + k * V::LANES));
    for (int s = 0; s < subCount; ++s)
        for (int k = 0; k < R; ++k) r[k] = V::sub(r[k], V::load(subs[s] + at + k * V::LANES));
    for (int k = 0; k < R; ++k) V::store(dst + at + k * V::LANES, r[k]);
}

// Eight registers at a time keep the columns in registers while every row is added.
template <class V>
void accumulateVector(int16_t* dst, const int16_t* src, const int16_t* const* adds, int addCount,
                      const int16_t* const* subs, int subCount, int n) {
    constexpr int R = 8, TILE = R * V::LANES;
    int at = 0;
    for (; at + TILE <= n; at += TILE)
        accumulateTile<V, R>(dst, src, adds, addCount, subs, subCount, at);
    for (; at < n; at += V::LANES)
        accumulateTile<V, 1>(dst, src, adds, addCount, subs, subCount, at);
}

template <class V>
int64_t activateVector(const int16_t* us, const int16_t* them, const int16_t* w, int n) {
    int64_t sum = 0;
    const int16_t* sides[2] = {us, them};
    for (int s = 0; s < 2; ++s) {
        typename V::Sum lanes = V::zero();
        const int16_t* ws = w + s * n;
        for (int at = 0; at < n; at += V::LANES)
            lanes = V::addClippedSquares(lanes, V::load(sides[s] + at), V::load(ws + at));
        sum += V::total(lanes);
    }
    return sum;
}

}  // namespace
}  // namespace eng::nnue
