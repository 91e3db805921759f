// The evaluation network: 768 piece-square inputs per side, one hidden layer seen from both
// sides (squared clipped ReLU), one output. Its first layer is kept as an accumulator that
// moves update incrementally. The hidden layer's width is the network file's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chess/position.h"

namespace eng::nnue {

using namespace chess;

constexpr int INPUTS = 768;
// Widths a network file may have: a multiple of WIDTH_STEP up to MAX_HIDDEN.
constexpr int WIDTH_STEP = 32, MAX_HIDDEN = 1024;
// Fixed-point scales of the first layer, the output weights, and centipawns per output unit.
constexpr int QA = 255, QB = 64, SCALE = 400;

// The hidden layer before activation, from white's side and from black's side; the first
// hidden() columns of each are in use.
struct Accumulator {
    alignas(64) int16_t values[2][MAX_HIDDEN];
    uint64_t serial = 0;  // the position state it belongs to; 0 = none
};

// Input index of a piece on a square, seen from the side `view`.
constexpr int featureIndex(Color view, Piece p, int sq) {
    int side = colorOf(p) == view ? 0 : 1;
    int s = view == WHITE ? sq : sq ^ 56;
    return side * 384 + typeOf(p) * 64 + s;
}

void refresh(const Position& pos, Accumulator& acc);
void update(const Accumulator& from, const DirtyPieces& dirty, Accumulator& to);
// Centipawns for the side to move.
int output(const Accumulator& acc, Color stm);
// The width of the network in use.
int hidden();

// The network file format, shared with the trainer: "QNN1", the hidden width as int32, then
// int16 first-layer weights [INPUTS][width], biases [width], output weights [2 * width]
// (side to move first) and an int32 output bias, all little-endian.
constexpr char MAGIC[4] = {'Q', 'N', 'N', '1'};
constexpr size_t fileSize(int width) {
    return 8 + 2 * (size_t(INPUTS) * size_t(width) + 3 * size_t(width)) + 4;
}

// Why `size` bytes at `data` are not a network file; empty when they are.
std::string checkImage(const unsigned char* data, size_t size);
// Puts the network of an image in use in place of the built-in one (accumulators made before
// are stale). An image that checkImage refuses leaves no network: every position evaluates
// as 0 and loadError says why.
void load(const unsigned char* data, size_t size);
void loadBuiltIn();
// Empty when the network in use loaded, else a sentence saying why not. The engine says it at
// "uci" and on standard error.
const std::string& loadError();

// The instruction sets of the network's loops this processor can run, the plain loops first;
// the fastest is in use. useKernels picks another of them (for comparing them); false when
// the name is not among them.
std::vector<std::string> kernelNames();
bool useKernels(const std::string& name);

}  // namespace eng::nnue
