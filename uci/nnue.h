// The evaluation network: 768 piece-square inputs per side, one hidden layer seen from both
// sides (squared clipped ReLU), one output. Its first layer is kept as an accumulator that
// moves update incrementally.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "chess/position.h"

namespace eng::nnue {

using namespace chess;

constexpr int INPUTS = 768;
constexpr int HIDDEN = 128;
// Fixed-point scales of the first layer, the output weights, and centipawns per output unit.
constexpr int QA = 255, QB = 64, SCALE = 400;

// The hidden layer before activation, from white's side and from black's side.
struct Accumulator {
    alignas(64) int16_t values[2][HIDDEN];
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

// The network file format, shared with the trainer: "QNN1", the hidden size as int32, then
// int16 first-layer weights [INPUTS][HIDDEN], biases [HIDDEN], output weights [2 * HIDDEN]
// (side to move first) and an int32 output bias, all little-endian.
constexpr char MAGIC[4] = {'Q', 'N', 'N', '1'};
constexpr int FILE_SIZE = 8 + 2 * (INPUTS * HIDDEN + HIDDEN + 2 * HIDDEN) + 4;

// Why `size` bytes at `data` are not a network file of this layout; empty when they are.
std::string checkImage(const unsigned char* data, size_t size);
// Empty when the built-in network loaded, else a sentence saying why not. Without it every
// position evaluates as 0, so the engine says so at "uci" and on standard error.
const std::string& loadError();

}  // namespace eng::nnue
