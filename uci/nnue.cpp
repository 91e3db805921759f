#include "uci/nnue.h"

#include <algorithm>
#include <cstring>

// The network file is linked in as it is, so the engine stays one self-contained program.
asm(".section .rodata\n"
    ".balign 64\n"
    "engineNetData:\n"
    ".incbin \"" ENGINE_NET_FILE
    "\"\n"
    "engineNetEnd:\n"
    ".previous\n");
extern "C" const unsigned char engineNetData[];
extern "C" const unsigned char engineNetEnd[];

namespace eng::nnue {

namespace {

struct Network {
    alignas(64) int16_t weights[INPUTS][HIDDEN];
    alignas(64) int16_t biases[HIDDEN];
    alignas(64) int16_t out[2 * HIDDEN];
    int32_t outBias;
    bool ok = false;
};

Network load() {
    Network n{};
    const unsigned char* p = engineNetData;
    int32_t hidden = 0;
    if (engineNetEnd - engineNetData != FILE_SIZE || std::memcmp(p, MAGIC, 4) != 0) return n;
    std::memcpy(&hidden, p + 4, 4);
    if (hidden != HIDDEN) return n;
    p += 8;
    auto take = [&p](void* dst, size_t bytes) {
        std::memcpy(dst, p, bytes);
        p += bytes;
    };
    take(n.weights, sizeof n.weights);
    take(n.biases, sizeof n.biases);
    take(n.out, sizeof n.out);
    take(&n.outBias, sizeof n.outBias);
    n.ok = true;
    return n;
}

const Network net = load();

inline void add(int16_t* v, int feature) {
    const int16_t* w = net.weights[feature];
    for (int i = 0; i < HIDDEN; ++i) v[i] = int16_t(v[i] + w[i]);
}

inline void sub(int16_t* v, int feature) {
    const int16_t* w = net.weights[feature];
    for (int i = 0; i < HIDDEN; ++i) v[i] = int16_t(v[i] - w[i]);
}

}  // namespace

bool ready() { return net.ok; }

void refresh(const Position& pos, Accumulator& acc) {
    for (Color view : {WHITE, BLACK}) {
        int16_t* v = acc.values[view];
        std::memcpy(v, net.biases, sizeof net.biases);
        for (Bitboard b = pos.pieces(); b;) {
            int sq = popLsb(b);
            add(v, featureIndex(view, pos.pieceOn(sq), sq));
        }
    }
}

void update(const Accumulator& from, const DirtyPieces& dirty, Accumulator& to) {
    for (Color view : {WHITE, BLACK}) {
        int16_t* v = to.values[view];
        std::memcpy(v, from.values[view], sizeof from.values[view]);
        for (int i = 0; i < dirty.count; ++i) {
            if (dirty.from[i] >= 0) sub(v, featureIndex(view, dirty.piece[i], dirty.from[i]));
            if (dirty.to[i] >= 0) add(v, featureIndex(view, dirty.piece[i], dirty.to[i]));
        }
    }
}

int output(const Accumulator& acc, Color stm) {
    const int16_t* sides[2] = {acc.values[stm], acc.values[~stm]};
    int32_t sum = 0;
    for (int s = 0; s < 2; ++s) {
        const int16_t* w = net.out + s * HIDDEN;
        for (int i = 0; i < HIDDEN; ++i) {
            int v = std::clamp<int>(sides[s][i], 0, QA);
            sum += v * w[i] * v;
        }
    }
    return int((int64_t(sum) / QA + net.outBias) * SCALE / (QA * QB));
}

}  // namespace eng::nnue
