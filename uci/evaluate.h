// Static evaluation: tapered middlegame/endgame terms, from the side to move.
#pragma once

#include "position.h"

namespace eng {

int evaluate(const Position& pos);

// The weighted terms of the evaluation, exposed for tuning.
namespace evalterms {

struct Weight {
    int mg, eg;
};

enum Term : int {
    PST = 0,                        // [piece type][square from the owner's side]
    MATERIAL = PST + 6 * 64,        // [piece type]
    MOBILITY = MATERIAL + 6,        // [piece type][reachable squares]
    PASSED = MOBILITY + 6 * 28,     // [relative rank], and the passer terms below likewise
    PASSER_FREE = PASSED + 8,
    PASSER_SAFE_STOP = PASSER_FREE + 8,
    PASSER_BLOCKED = PASSER_SAFE_STOP + 8,
    PASSER_THEIR_KING = PASSER_BLOCKED + 8,  // times the enemy king's distance to the stop square
    PASSER_OWN_KING = PASSER_THEIR_KING + 8,
    BISHOP_PAIR = PASSER_OWN_KING + 8,
    ROOK_OPEN,
    ROOK_SEMI_OPEN,
    ROOK_SEVENTH,
    DOUBLED,
    ISOLATED,
    BACKWARD,
    PHALANX,
    SUPPORTED,
    KNIGHT_OUTPOST,
    BISHOP_OUTPOST,
    THREAT_BY_PAWN,
    THREAT_BY_MINOR,
    THREAT_BY_ROOK,
    HANGING,
    TEMPO,
    SHIELD_MISSING,  // shield terms count double while the enemy has a queen
    SHIELD_ADVANCED,
    SHIELD_FAR,
    KING_OPEN_FILE,
    KING_SEMI_OPEN_FILE,
    KING_DANGER,     // per eighth of the squared attack units (capped)
    KING_ATTACK,     // per attack unit
    COUNT
};

extern Weight weights[COUNT];

// How often each term occurs (white's count minus black's).
struct Trace {
    int16_t coef[COUNT];
    int phase;  // 0 (bare kings) to 24
    int scale;  // endgame scale out of 64
};
// False when the position is a dead draw (evaluated as 0 outright).
bool trace(const Position& pos, Trace& t);

}  // namespace evalterms

}  // namespace eng
