// Whether a themed mate holds on every line: against each defence that lasts as long as the
// best one, the solver still has a fastest mate that ends in the pattern. The exact mate
// search decides it, not one stored line.
#pragma once

#include "chess/position.h"
#include "tools/puzzlegen/mate_prover.h"

namespace puzzlegen {

enum class MatePattern { Knight, Pawn, BackRank };

// The pattern a set promises (14 knight, 16 pawn, 12 back rank); false for other sets.
bool patternOfSet(int set, MatePattern& pattern);

// After the key (a legal move of pos) that mates in n: Yes when every defence that lasts the
// n moves still allows a fastest mate in the pattern, No when one does not, Unknown when the
// prover's budget ran out first.
Verdict patternOnEveryLine(const chess::Position& pos, chess::Move key, int n, MatePattern pattern,
                           MateProver& prover);

}  // namespace puzzlegen
