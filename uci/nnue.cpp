/*
 * Holds the evaluation network and runs it. The bytes linked into the program are checked and
 * copied into one global network while static objects are constructed, and load can replace it
 * later. A position is first turned into an accumulator, by refresh from all its pieces or by
 * update from a neighbouring accumulator and the pieces that changed; output then turns that into
 * a score. The inner loops go through a global table of functions chosen for the processor, so
 * network and loops are state shared by every caller.
 */
#include "uci/nnue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "uci/nnue_kernels.h"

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

// Rows of the first layer are `width` apart, so each stays 64-byte aligned.
struct Network {
    // Sized for the widest network; a narrower one fills only the first INPUTS * width entries,
    // packed without gaps, so the row distance depends on width.
    alignas(64) int16_t weights[INPUTS * MAX_HIDDEN];
    alignas(64) int16_t biases[MAX_HIDDEN];
    alignas(64) int16_t out[2 * MAX_HIDDEN];
    int32_t outBias = 0;
    int width = WIDTH_STEP;
    // Whether the output weights stay within the vector loops' range, as the trainer's do.
    bool smallOut = true;
    std::string error;  // empty when it loaded
};

Network net;

const Kernels* fastestKernels() {
#if defined(__x86_64__)
    __builtin_cpu_init();  // this runs among the static constructors
    if (__builtin_cpu_supports("avx2")) return &AVX2_KERNELS;
    return &SSE2_KERNELS;
#elif defined(__aarch64__)
    return &NEON_KERNELS;
#else
    return &PLAIN_KERNELS;
#endif
}

const Kernels* kernels = fastestKernels();

// With a width of 64, feature 3 starts at entry 192. The pointer is stale in meaning once load
// brings in a network of another width.
const int16_t* row(int feature) { return net.weights + size_t(feature) * size_t(net.width); }

void plainAccumulate(int16_t* dst, const int16_t* src, const int16_t* const* adds, int addCount,
                     const int16_t* const* subs, int subCount, int n) {
    for (int i = 0; i < n; ++i) {
        // Each step wraps at 16 bits, so the order of adding and subtracting does not matter: the
        // result is exact whenever the final sum fits.
        int16_t v = src[i];
        for (int a = 0; a < addCount; ++a) v = int16_t(v + adds[a][i]);
        for (int s = 0; s < subCount; ++s) v = int16_t(v - subs[s][i]);
        dst[i] = v;
    }
}

// Any weights: a term fits in 32 bits (at most 255 * 255 * 32768), their sum in 64.
int64_t plainActivate(const int16_t* us, const int16_t* them, const int16_t* w, int n) {
    int64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        // Clipping comes before squaring: 300 counts as 255 and -20 as 0. The first n output
        // weights belong to us, the next n to them.
        const int a = std::clamp<int>(us[i], 0, QA), b = std::clamp<int>(them[i], 0, QA);
        sum += int64_t(a * w[i] * a) + int64_t(b * w[n + i] * b);
    }
    return sum;
}

}  // namespace

const Kernels PLAIN_KERNELS = {"plain", plainAccumulate, plainActivate};

std::string checkImage(const unsigned char* data, size_t size) {
    // Must come first, since the magic and the width are read from these 8 bytes.
    if (size < 8) return "the network has " + std::to_string(size) + " bytes, too few";
    if (std::memcmp(data, MAGIC, 4) != 0) return "the network does not begin with QNN1";
    int32_t width = 0;
    std::memcpy(&width, data + 4, 4);
    // The width is tested before fileSize uses it, as a negative one would become a huge size_t.
    if (width < WIDTH_STEP || width > MAX_HIDDEN || width % WIDTH_STEP != 0)
        return "the network has " + std::to_string(width) + " hidden neurons, not a multiple of " +
               std::to_string(WIDTH_STEP) + " up to " + std::to_string(MAX_HIDDEN);
    // The size must match exactly, so a longer file is refused too. For width 32 it is 8 + 2 *
    // (24576 + 96) + 4 = 49356 bytes.
    if (size != fileSize(width))
        return "the network has " + std::to_string(size) + " bytes, not the " +
               std::to_string(fileSize(width)) + " of " + std::to_string(width) + " hidden neurons";
    return "";
}

void load(const unsigned char* data, size_t size) {
    std::string why = checkImage(data, size);
    // Set even when the image is refused, so that hidden() and the loops still have a valid width
    // to work with over the zeroed weights.
    net.width = WIDTH_STEP;
    if (!why.empty()) {
        std::memset(net.weights, 0, sizeof net.weights);
        std::memset(net.biases, 0, sizeof net.biases);
        std::memset(net.out, 0, sizeof net.out);
        net.outBias = 0;
        net.smallOut = true;
        net.error = "evaluation network not loaded (" + why + "); every position evaluates as 0";
        return;
    }
    std::memcpy(&net.width, data + 4, 4);
    const size_t w = size_t(net.width);
    const unsigned char* p = data + 8;
    // Copies count 16-bit values and moves on, so the calls below must follow the file's order.
    // Bytes are not swapped, which relies on the processor being little-endian like the file.
    auto take = [&p](void* dst, size_t count) {
        std::memcpy(dst, p, count * 2);
        p += count * 2;
    };
    take(net.weights, INPUTS * w);
    take(net.biases, w);
    take(net.out, 2 * w);
    std::memcpy(&net.outBias, p, 4);
    // At this limit a clipped value times a weight, 255 * 128 = 32640, still fits in 16 bits; 255
    // * 129 = 32895 would not. Only the weights in use are looked at.
    net.smallOut =
        std::all_of(net.out, net.out + 2 * w, [](int16_t x) { return x >= -128 && x <= 128; });
    net.error.clear();
}

void loadBuiltIn() { load(engineNetData, engineNetSize); }

namespace {
// Objects in one source file are initialised from top to bottom, so this has to stay below net,
// which load fills.
const bool builtInLoaded = (loadBuiltIn(), true);
}

const std::string& loadError() { return net.error; }

int hidden() { return net.width; }

// Starts from the biases and adds one row per piece, for each side's view. The serial is left for
// the caller to set, as it is in update.
void refresh(const Position& pos, Accumulator& acc) {
    for (Color view : {WHITE, BLACK}) {
        const int16_t* rows[32];  // the most pieces a position the rules accept holds
        int count = 0;
        // popLsb takes the square it returns out of b, which is what ends the loop.
        for (Bitboard b = pos.pieces(); b;) {
            int sq = popLsb(b);
            rows[count++] = row(featureIndex(view, pos.pieceOn(sq), sq));
        }
        kernels->accumulate(acc.values[view], net.biases, rows, count, nullptr, 0, net.width);
    }
}

void update(const Accumulator& from, const DirtyPieces& dirty, Accumulator& to) {
    for (Color view : {WHITE, BLACK}) {
        const int16_t *adds[3], *subs[3];
        int addCount = 0, subCount = 0;
        // A negative from marks a piece that only appears, a negative to one that only disappears;
        // a plain move subtracts one row and adds another. The arrays allow at most three of each.
        for (int i = 0; i < dirty.count; ++i) {
            if (dirty.from[i] >= 0)
                subs[subCount++] = row(featureIndex(view, dirty.piece[i], dirty.from[i]));
            if (dirty.to[i] >= 0)
                adds[addCount++] = row(featureIndex(view, dirty.piece[i], dirty.to[i]));
        }
        kernels->accumulate(to.values[view], from.values[view], adds, addCount, subs, subCount,
                            net.width);
    }
}

int output(const Accumulator& acc, Color stm) {
    // Weights beyond the vector loops' range fall back to the plain loop, whichever kernels are
    // selected.
    const auto activate = net.smallOut ? kernels->activate : PLAIN_KERNELS.activate;
    const int64_t sum = activate(acc.values[stm], acc.values[~stm], net.out, net.width);
    // The sum carries QA twice and QB once; dividing by QA brings it to the bias's scale of QA *
    // QB = 16320. A total of 8160 then gives 8160 * 400 / 16320 = 200 centipawns.
    return int((sum / QA + net.outBias) * SCALE / (QA * QB));
}

std::vector<std::string> kernelNames() {
    std::vector<std::string> names = {PLAIN_KERNELS.name};
#if defined(__x86_64__)
    names.push_back(SSE2_KERNELS.name);
    // The same test as in fastestKernels, so the kernels chosen at the start are always among the
    // names.
    if (__builtin_cpu_supports("avx2")) names.push_back(AVX2_KERNELS.name);
#elif defined(__aarch64__)
    names.push_back(NEON_KERNELS.name);
#endif
    return names;
}

bool useKernels(const std::string& name) {
    const Kernels* all[] = {
        &PLAIN_KERNELS,
#if defined(__x86_64__)
        &SSE2_KERNELS,
        &AVX2_KERNELS,
#elif defined(__aarch64__)
        &NEON_KERNELS,
#endif
    };
    // The table above lists what was compiled in, not what can run here; picking AVX2 loops on a
    // processor without them would stop the program with an illegal instruction. An unknown name
    // leaves the current choice as it is.
    const std::vector<std::string> usable = kernelNames();
    if (std::find(usable.begin(), usable.end(), name) == usable.end()) return false;
    for (const Kernels* k : all)
        if (name == k->name) kernels = k;
    return true;
}

}  // namespace eng::nnue
