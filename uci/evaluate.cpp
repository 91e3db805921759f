#include "evaluate.h"

namespace eng {

int evaluate(const Position& pos) {
    if (pos.insufficientMaterial()) return 0;
    return nnue::output(pos.accumulator(), pos.sideToMove());
}

}  // namespace eng
