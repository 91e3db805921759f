// Static evaluation from the side to move, by the built-in network.
#pragma once

#include <vector>

#include "uci/nnue.h"

namespace eng {

using namespace chess;

// The network's hidden layer for each state of one position's history, brought up to date
// lazily from the nearest earlier state that has one. It follows one position at a time:
// clear it when that position is replaced by another.
class AccumulatorStack {
  public:
    const nnue::Accumulator& current(const Position& pos);
    void clear();

  private:
    std::vector<nnue::Accumulator> stack;  // indexed like the position's history
};

int evaluate(const Position& pos, AccumulatorStack& accumulators);

}  // namespace eng
