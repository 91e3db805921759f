/*
 * Scores a position with the network, reusing hidden layers computed for earlier states; a slot
 * counts as valid only while its serial equals that of the history state at the same index.
 */
#include "uci/evaluate.h"

namespace eng {

const nnue::Accumulator& AccumulatorStack::current(const Position& pos) {
    const std::span<const StateInfo> states = pos.history();
    const size_t n = states.size();
    // Done before the reference below is taken, since growing the vector may move its slots.
    if (stack.size() < n) stack.resize(n + 32);
    nnue::Accumulator& current = stack[n - 1];
    if (current.serial == states[n - 1].serial) return current;
    // A few incremental steps are cheaper than a refresh; a long way back is not.
    size_t i = n - 1;
    while (stack[i].serial != states[i].serial) {
        // With n = 10, slots 9 down to 3 are tried: a match in slot 3 costs six updates.
        if (i == 0 || n - i > 6) {
            nnue::refresh(pos, current);
            current.serial = states[n - 1].serial;
            return current;
        }
        --i;
    }
    for (size_t j = i + 1; j < n; ++j) {
        nnue::update(stack[j - 1], states[j].dirty, stack[j]);
        stack[j].serial = states[j].serial;
    }
    return current;
}

void AccumulatorStack::clear() {
    for (nnue::Accumulator& acc : stack) acc.serial = 0;
}

int evaluate(const Position& pos, AccumulatorStack& accumulators) {
    if (pos.insufficientMaterial()) return 0;
    return nnue::output(accumulators.current(pos), pos.sideToMove());
}

}  // namespace eng
