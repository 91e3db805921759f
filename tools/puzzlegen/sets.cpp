#include "tools/puzzlegen/sets.h"

namespace puzzlegen {

namespace {

constexpr SetRule kSets[] = {
    {1, 3592, SetKind::MATE_IN_1},
    {2, 3633, SetKind::MATE_IN_2},
    {3, 3000, SetKind::MATE_IN_3},
    {4, 3000, SetKind::WIN_MATERIAL},
    {11, 300, SetKind::MATE_IN_4},
    {12, 742, SetKind::BACK_RANK_MATE},
    {13, 1754, SetKind::SACRIFICE_MATE},
    {14, 363, SetKind::KNIGHT_MATE},
    {15, 101, SetKind::LONG_MATE},
    {16, 175, SetKind::PAWN_MATE},
    {17, 201, SetKind::BASIC_ENDGAME_MATE},
    {21, 1001, SetKind::FORK},
    {22, 211, SetKind::PIN},
    {23, 508, SetKind::SKEWER},
    {24, 1001, SetKind::HANGING_PIECE},
    {25, 300, SetKind::DISCOVERED_ATTACK},
    {26, 2300, SetKind::ENDGAME_TACTIC},
    {27, 171, SetKind::PROMOTION},
    {28, 321, SetKind::DEFENCE},
    {29, 1027, SetKind::SACRIFICE},
    {30, 100, SetKind::QUIET_MOVE},
};

}  // namespace

std::span<const SetRule> allSets() { return kSets; }

const SetRule* findSet(int set) {
    for (const SetRule& r : kSets)
        if (r.set == set) return &r;
    return nullptr;
}

}  // namespace puzzlegen
