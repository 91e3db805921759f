/*
 * Trains the evaluation network on labelled positions and writes it in the engine's fixed-point
 * format. Text lines become lists of active inputs with a target score; each batch is split among
 * threads that run the forward and backward pass into gradients of their own. After they join, one
 * thread sums the gradients and takes an Adam step on the float parameters. Every epoch ends with
 * a validation loss on held-out positions and a fresh copy of the network file.
 */
#include "tools/match/train.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "chess/position.h"
#include "uci/nnue.h"

namespace match {

using namespace chess;
using namespace eng;
using nnue::INPUTS;
using nnue::MAX_HIDDEN;

namespace {

struct Sample {
    uint8_t count;
    float target;  // expected score for the side to move
    // The same pieces as input numbers seen from the side to move and from its opponent; only the
    // first count entries are set.
    uint16_t us[32], them[32];
};

// The float network of `width` hidden neurons, every parameter in one array (first-layer
// weights, biases, output weights, output bias); the engine's fixed-point one is its rounded
// copy.
struct Params {
    // Members are initialised in the order they are declared, and each offset builds on the one
    // before, so the declarations below must keep this order. The output weights take 2 * width
    // places, one half for each side's neurons.
    explicit Params(int w)
        : width(w),
          W1(0),
          B1(W1 + size_t(INPUTS) * size_t(w)),
          W2(B1 + size_t(w)),
          B2(W2 + 2 * size_t(w)),
          SIZE(B2 + 1),
          values(SIZE) {}
    int width;
    size_t W1, B1, W2, B2, SIZE;
    std::vector<float> values;
    // The blocks lie next to each other, so the start of one serves as the end of the one before:
    // w1() to b1() spans the first-layer weights.
    float* w1() { return &values[W1]; }
    float* b1() { return &values[B1]; }
    float* w2() { return &values[W2]; }
    float& b2() { return values[B2]; }
    const float* w1() const { return &values[W1]; }
    const float* b1() const { return &values[B1]; }
    const float* w2() const { return &values[W2]; }
    float b2() const { return values[B2]; }
};

// Row operations four floats at a time; the compiler does not vectorise them by itself here.
using Float4 = float __attribute__((vector_size(16)));

inline void addRow(float* dst, const float* src, int width) {
    // Width must be a multiple of 4, or the last step would run past the row. Copying through
    // memcpy asks no alignment of the rows.
    for (int j = 0; j < width; j += 4) {
        Float4 d, v;
        std::memcpy(&d, dst + j, sizeof d);
        std::memcpy(&v, src + j, sizeof v);
        d += v;
        std::memcpy(dst + j, &d, sizeof d);
    }
}

double sigmoid(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// With mirror set, the board is also turned left to right: the network has no castling inputs,
// so the turned position is the same to it up to the labels' small castling bias.
bool parseLine(const std::string& line, double lambda, Sample& s, Sample& turned) {
    // A line is a FEN, the game result and a score, separated by semicolons.
    auto a = line.find(';');
    if (a == std::string::npos) return false;
    auto b = line.find(';', a + 1);
    if (b == std::string::npos) return false;
    Position pos;
    if (!pos.setFen(line.substr(0, a))) return false;
    double result = std::atof(line.c_str() + a + 1);
    double score = std::atof(line.c_str() + b + 1);
    // Turns White's view into that of the side to move: with Black to move a result of 1 becomes 0
    // and the score changes sign.
    if (pos.sideToMove() == BLACK) result = 1 - result, score = -score;
    // Mixes the score, squashed to 0..1, with the result. Lambda 0.75, score 0 and result 1 give
    // 0.75 * 0.5 + 0.25 * 1 = 0.625.
    s.target = float(lambda * sigmoid(score / nnue::SCALE) + (1 - lambda) * result);
    s.count = 0;
    // Copied while count is still 0, so the turned sample shares the target and fills its own
    // inputs.
    turned = s;
    for (Bitboard occ = pos.pieces(); occ;) {
        int sq = popLsb(occ);
        Piece p = pos.pieceOn(sq);
        s.us[s.count] = uint16_t(nnue::featureIndex(pos.sideToMove(), p, sq));
        s.them[s.count++] = uint16_t(nnue::featureIndex(~pos.sideToMove(), p, sq));
        // Flipping the low three bits mirrors the file and keeps the rank: square 12 becomes 11.
        turned.us[turned.count] = uint16_t(nnue::featureIndex(pos.sideToMove(), p, sq ^ 7));
        turned.them[turned.count++] = uint16_t(nnue::featureIndex(~pos.sideToMove(), p, sq ^ 7));
    }
    return true;
}

// Forward pass; with grad set, also adds this sample's gradient. Returns the squared error.
double step(const Params& p, const Sample& s, Params* grad) {
    const int width = p.width;
    alignas(64) float acc[2][MAX_HIDDEN], act[2 * MAX_HIDDEN];  // act: side to move first
    const uint16_t* feats[2] = {s.us, s.them};
    const float* __restrict w1 = p.w1();
    const float* __restrict w2 = p.w2();
    for (int side = 0; side < 2; ++side) {
        float* __restrict a = acc[side];
        // Inputs are 0 or 1, so a neuron's sum is its bias plus the weight rows of the pieces
        // present. Both sides use the same weights and biases.
        std::memcpy(a, p.b1(), sizeof(float) * size_t(width));
        for (int i = 0; i < s.count; ++i) addRow(a, w1 + size_t(feats[side][i]) * width, width);
        for (int j = 0; j < width; ++j) {
            float c = std::clamp(a[j], 0.0f, 1.0f);
            act[side * width + j] = c * c;
        }
    }
    float out = p.b2();
    for (int j = 0; j < 2 * width; ++j) out += act[j] * w2[j];
    double pred = sigmoid(out), err = pred - s.target;
    if (grad) {
        // Derivative of the squared error by the output before the sigmoid: a prediction of 0.75
        // against a target of 0.5 gives 2 * 0.25 * 0.75 * 0.25, about 0.094.
        const float g = float(2 * err * pred * (1 - pred));
        grad->b2() += g;
        float* __restrict gw1 = grad->w1();
        float* __restrict gb1 = grad->b1();
        float* __restrict gw2 = grad->w2();
        for (int side = 0; side < 2; ++side) {
            alignas(64) float dacc[MAX_HIDDEN];
            const float* __restrict x = acc[side];
            const float* __restrict ws = w2 + side * width;
            for (int j = 0; j < width; ++j) {
                gw2[side * width + j] += g * act[side * width + j];
                // The activation is the clamped sum squared, with slope 2x between 0 and 1 and
                // none outside, so a saturated neuron passes nothing back.
                dacc[j] = x[j] > 0 && x[j] < 1 ? g * ws[j] * 2 * x[j] : 0.0f;
                gb1[j] += dacc[j];
            }
            // Each active input is 1, so its whole row receives the neurons' gradient unchanged.
            for (int i = 0; i < s.count; ++i)
                addRow(gw1 + size_t(feats[side][i]) * width, dacc, width);
        }
    }
    return err * err;
}

double validationLoss(const Params& p, const std::vector<Sample>& held) {
    double sum = 0;
    for (const Sample& s : held) sum += step(p, s, nullptr);
    // With nothing held out the loss is 0 rather than a division by zero.
    return sum / double(std::max<size_t>(1, held.size()));
}

bool writeNetwork(const Params& p, const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    auto put16 = [&out](float v, float scale, float limit) {
        // Clamped before narrowing, so a large weight saturates and does not wrap round.
        int q = int(std::lround(std::clamp(v * scale, -limit, limit)));
        int16_t x = int16_t(q);
        out.write(reinterpret_cast<const char*>(&x), 2);
    };
    out.write(nnue::MAGIC, 4);
    int32_t hidden = p.width;
    out.write(reinterpret_cast<const char*>(&hidden), 4);
    // Runs up to W2 and so covers the first-layer biases as well, which share the weights' scale.
    for (size_t i = p.W1; i < p.W2; ++i) put16(p.values[i], nnue::QA, 32767);
    for (size_t i = p.W2; i < p.B2; ++i) put16(p.values[i], nnue::QB, 127);
    int32_t bias = int32_t(std::lround(p.b2() * nnue::QA * nnue::QB));
    out.write(reinterpret_cast<const char*>(&bias), 4);
    return bool(out);
}

// The files named, a folder standing for the "*.txt" files in it, in name order.
std::vector<std::string> dataFileList(const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& name : names) {
        std::error_code ec;
        // A name that does not exist is kept as a file, and the reader then reports it.
        if (!fs::is_directory(name, ec)) {
            files.push_back(name);
            continue;
        }
        std::vector<std::string> inside;
        for (const fs::directory_entry& e : fs::directory_iterator(name, ec))
            if (e.is_regular_file(ec) && e.path().extension() == ".txt")
                inside.push_back(e.path().string());
        // Directory order is unspecified, and both the held-out choice and the shuffle depend on
        // the order of the positions.
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

}  // namespace

int trainNetwork(const TrainOptions& o) {
    // Every 50th position is held out, before turning, to show overfitting.
    std::vector<Sample> data, held;
    size_t lines = 0;
    for (const std::string& file : dataFileList(o.dataFiles)) {
        std::ifstream in(file);
        if (!in) std::fprintf(stderr, "cannot read %s\n", file.c_str());
        Sample s, turned;
        for (std::string line; std::getline(in, line);) {
            if (!parseLine(line, o.lambda, s, turned)) continue;
            // Counts usable positions across all files, not lines of text.
            if (++lines % 50 == 0) {
                held.push_back(s);
                continue;
            }
            data.push_back(s);
            if (o.mirror) data.push_back(turned);
        }
    }
    if (data.size() < 1000) {
        std::fprintf(stderr, "only %zu usable positions\n", data.size());
        return 1;
    }
    std::mt19937_64 rng(o.seed);
    std::printf("%zu positions, %zu for validation\n", data.size(), held.size());

    Params p(o.hidden), m(o.hidden), v(o.hidden);
    std::normal_distribution<float> init1(0.0f, 1.0f / std::sqrt(32.0f));
    // Biases start at zero. Each weight has a spread of about 0.088, so 32 active inputs add up to
    // a spread of about 0.5, within the activation's sloping part.
    std::generate(p.w1(), p.b1(), [&] { return init1(rng) * 0.5f; });
    std::uniform_real_distribution<float> init2(-1.0f / std::sqrt(float(o.hidden)),
                                                1.0f / std::sqrt(float(o.hidden)));
    std::generate(p.w2(), &p.b2(), [&] { return init2(rng); });
    std::vector<Params> grads(size_t(std::max(1, o.threads)), Params(o.hidden));
    // The largest output weight the file can hold after scaling; clamping to it during training
    // keeps the written network equal to the trained one but for rounding.
    const float maxOut = 127.0f / nnue::QB;
    const double b1 = 0.9, b2 = 0.999;
    long t = 0;
    for (int epoch = 1; epoch <= o.epochs; ++epoch) {
        std::shuffle(data.begin(), data.end(), rng);
        // With 10 epochs, 1 to 6 run at the full rate, 7 and 8 at 0.3 of it, 9 and 10 at 0.1.
        double lr = o.learningRate * (epoch > o.epochs * 0.85  ? 0.1
                                      : epoch > o.epochs * 0.6 ? 0.3
                                                               : 1.0);
        double trainLoss = 0;
        // A last incomplete batch is left out; the shuffle changes which positions that affects
        // from epoch to epoch.
        for (size_t start = 0; start + o.batchSize <= data.size(); start += o.batchSize) {
            std::vector<std::thread> pool;
            std::vector<double> losses(grads.size());
            for (size_t k = 0; k < grads.size(); ++k)
                pool.emplace_back([&, k] {
                    Params& g = grads[k];
                    std::fill(g.values.begin(), g.values.end(), 0.0f);
                    double sum = 0;  // kept local: neighbouring slots share a cache line
                    // Each thread takes every n-th sample of the batch: with 4 threads, thread 1
                    // has start + 1, + 5, + 9. The parameters are only read until the threads have
                    // joined.
                    for (size_t i = start + k; i < start + o.batchSize; i += grads.size())
                        sum += step(p, data[i], &g);
                    losses[k] = sum;
                });
            for (auto& th : pool) th.join();
            for (double l : losses) trainLoss += l;
            ++t;
            // Undo the pull towards the zero start of both averages: at t = 1 the first holds 0.1
            // * g and c1 is 0.1, which gives back g.
            const double c1 = 1 - std::pow(b1, double(t)), c2 = 1 - std::pow(b2, double(t));
            for (size_t i = 0; i < p.SIZE; ++i) {
                double g = 0;
                for (const Params& gr : grads) g += gr.values[i];
                g /= o.batchSize;
                float& mi = m.values[i];
                float& vi = v.values[i];
                mi = float(b1 * mi + (1 - b1) * g);
                vi = float(b2 * vi + (1 - b2) * g * g);
                p.values[i] -= float(lr * (mi / c1) / (std::sqrt(vi / c2) + 1e-8));
            }
            std::for_each(p.w2(), &p.b2(),
                          [maxOut](float& w) { w = std::clamp(w, -maxOut, maxOut); });
        }
        std::printf("epoch %d train %.6f validation %.6f\n", epoch,
                    trainLoss / double(data.size() / o.batchSize * o.batchSize),
                    validationLoss(p, held));
        std::fflush(stdout);
        // Rewritten after each epoch, so a long run has its latest network on disk.
        if (!writeNetwork(p, o.outFile)) {
            std::fprintf(stderr, "cannot write %s\n", o.outFile.c_str());
            return 1;
        }
    }
    std::printf("wrote %s\n", o.outFile.c_str());
    return 0;
}

}  // namespace match
