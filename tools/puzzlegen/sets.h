// The 21 puzzle sets as the generator fills them: each set's number, count and kind.
#pragma once

#include <span>

namespace puzzlegen {

enum class SetKind {
    MATE_IN_1,
    MATE_IN_2,
    MATE_IN_3,
    MATE_IN_4,
    LONG_MATE,  // mate in 5 or more
    BACK_RANK_MATE,
    SACRIFICE_MATE,
    KNIGHT_MATE,
    PAWN_MATE,
    BASIC_ENDGAME_MATE,  // K+Q, K+R or K+B+B against a lone king
    WIN_MATERIAL,
    FORK,
    PIN,
    SKEWER,
    HANGING_PIECE,
    DISCOVERED_ATTACK,
    ENDGAME_TACTIC,
    PROMOTION,
    DEFENCE,
    SACRIFICE,
    QUIET_MOVE,
};

struct SetRule {
    int set;
    int count;
    SetKind kind;
};

// Every set, in the order of the puzzle menu and the two lists.
std::span<const SetRule> allSets();
const SetRule* findSet(int set);

}  // namespace puzzlegen
