/*
 * Tests a position for an ending, from its legal moves, its history and its material.
 */
#include "chess/outcome.h"

#include "chess/movegen.h"

namespace chess {

Outcome outcome(const Position& pos) {
    MoveList legal;
    generateLegal<GEN_ALL>(pos, legal);
    if (legal.size == 0) return pos.inCheck() ? Outcome::Checkmate : Outcome::Stalemate;
    // The count covers earlier occurrences only, so 2 means the third.
    if (pos.repetitions() >= 2) return Outcome::Repetition;
    if (pos.rule50() >= 100) return Outcome::FiftyMoves;
    if (pos.insufficientMaterial()) return Outcome::DeadMaterial;
    return Outcome::Ongoing;
}

}  // namespace chess
