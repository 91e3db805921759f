// How a game stands by the rules alone: over by mate or stalemate, drawn by a threefold
// repetition, the fifty-move rule or material that can mate no king, or going on.
#pragma once

#include "chess/position.h"

namespace chess {

enum class Outcome { Ongoing, Checkmate, Stalemate, Repetition, FiftyMoves, DeadMaterial };

// Mate and stalemate come first, so a mate on the hundredth quiet half-move stands. A
// repetition is the same position (side to move, castling rights and a possible en passant
// capture included) for the third time since the last capture or pawn move. Dead material:
// a lone king against king and knight, king and bishop, or bishops all on squares of one
// colour.
Outcome outcome(const Position& pos);

inline bool isDraw(Outcome o) {
    return o == Outcome::Stalemate || o == Outcome::Repetition || o == Outcome::FiftyMoves ||
           o == Outcome::DeadMaterial;
}

}  // namespace chess
