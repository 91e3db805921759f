// The positions one plausible blunder away from a game, and quick tests on the rules alone of
// whether the side to move there could have one of the scarce themes, before any engine
// looks at the position.
#pragma once

#include <vector>

#include "chess/position.h"

namespace puzzlegen {

// The moves a weaker player could have made instead of `played`: every other legal move that
// does not lose material on its square in the exchange (a queen is not dropped for nothing).
std::vector<chess::Move> plausibleAlternatives(const chess::Position& pos, chess::Move played);

// What the side to move could have, by the geometry of the position alone. Each test keeps
// nearly every position where the theme is real, and a few of the rest.
struct ThemeHints {
    // A unique shortest mate in a few moves, by the exact search, where a check that gives
    // material up or their shut-in back rank invites one.
    bool shortMate = false;
    bool sacrificeMate = false;  // such a mate in 2 or more whose first move gives material up
    bool skewer = false;         // a safe slider move lines up two of theirs, the better in front
    bool fork = false;           // a safe move hits two pieces besides pawns
    bool discovered = false;     // a move unmasks a slider on a target
    bool any() const { return shortMate || skewer || fork || discovered; }
};

ThemeHints themeHints(const chess::Position& pos);

}  // namespace puzzlegen
