#include "uci/nnue.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

// The network file is linked in as it is, so the engine stays one self-contained program.
// Its size is a word the assembler writes beside it, never the distance between two
// arrays. Both are global hidden symbols: as local labels they were reached through the
// GOT as offsets into .rodata, the offsets were dropped, and each read the section's start.
asm(".section .rodata\n"
    ".balign 64\n"
    ".globl engineNetData\n"
    ".hidden engineNetData\n"
    "engineNetData:\n"
    ".incbin \"" ENGINE_NET_FILE
    "\"\n"
    ".LengineNetEnd:\n"
    ".balign 8\n"
    ".globl engineNetSize\n"
    ".hidden engineNetSize\n"
    "engineNetSize:\n"
    ".8byte .LengineNetEnd - engineNetData\n"
    ".previous\n");
extern "C" [[gnu::visibility("hidden")]] const unsigned char engineNetData[];
extern "C" [[gnu::visibility("hidden")]] const uint64_t engineNetSize;

namespace eng::nnue {

namespace {

struct Network {
    alignas(64) int16_t weights[INPUTS][HIDDEN];
    alignas(64) int16_t biases[HIDDEN];
    alignas(64) int16_t out[2 * HIDDEN];
    int32_t outBias;
    // Whether every sum of the output layer fits in 32 bits, as it does for any network whose
    // output weights stay within the trainer's range.
    bool narrowSum = true;
    std::string error;  // empty when it loaded
};

Network load() {
    Network n{};
    std::string why = checkImage(engineNetData, engineNetSize);
    if (!why.empty()) {
        n.error = "evaluation network not loaded (" + why + "); every position evaluates as 0";
        return n;
    }
    const unsigned char* p = engineNetData + 8;
    auto take = [&p](void* dst, size_t bytes) {
        std::memcpy(dst, p, bytes);
        p += bytes;
    };
    take(n.weights, sizeof n.weights);
    take(n.biases, sizeof n.biases);
    take(n.out, sizeof n.out);
    take(&n.outBias, sizeof n.outBias);
    int64_t bound = 0;  // the largest size of a sum: every input at QA
    for (int16_t w : n.out) bound += int64_t(std::abs(w)) * QA * QA;
    n.narrowSum = bound <= INT32_MAX;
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

std::string checkImage(const unsigned char* data, size_t size) {
    if (size != size_t(FILE_SIZE))
        return "the network has " + std::to_string(size) + " bytes, not " +
               std::to_string(FILE_SIZE);
    if (std::memcmp(data, MAGIC, 4) != 0) return "the network does not begin with QNN1";
    int32_t hidden = 0;
    std::memcpy(&hidden, data + 4, 4);
    if (hidden != HIDDEN)
        return "the network has " + std::to_string(hidden) + " hidden neurons, not " +
               std::to_string(HIDDEN);
    return "";
}

const std::string& loadError() { return net.error; }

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

namespace {

// A term fits in 32 bits (at most 255 * 255 * 32768), the sum of 256 only with small weights.
template <typename Sum>
Sum outputSum(const Accumulator& acc, Color stm) {
    const int16_t* sides[2] = {acc.values[stm], acc.values[~stm]};
    Sum sum = 0;
    for (int s = 0; s < 2; ++s) {
        const int16_t* w = net.out + s * HIDDEN;
        for (int i = 0; i < HIDDEN; ++i) {
            int v = std::clamp<int>(sides[s][i], 0, QA);
            sum += v * w[i] * v;
        }
    }
    return sum;
}

}  // namespace

int output(const Accumulator& acc, Color stm) {
    // 32 bits are faster where they are enough.
    const int64_t sum = net.narrowSum ? outputSum<int32_t>(acc, stm) : outputSum<int64_t>(acc, stm);
    return int((sum / QA + net.outBias) * SCALE / (QA * QB));
}

}  // namespace eng::nnue
