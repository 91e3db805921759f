#pragma once

#include <string>

#include "game/rules.h"

// The move record the game keeps for every move; the move list writes moves in the rules
// library's SAN (chess/san.h).
//
// A record is eight characters: the piece that moved (a pawn's letter for a promotion),
// origin and target squares, the captured letter or ' ', a special mark (' ', castling
// K Q k q, the promoted piece, en passant G g) and '+' when the move gives check.
namespace game {

// The record of an applied move; `check` sets the last character.
std::string moveRecord(const MoveEffect& effect, bool check);

// The most of a stored move list a game takes: far above any real game's.
inline constexpr size_t kMoveListCap = 16 * 1024;
// A stored move list cut to its last kMoveListCap characters, from a move's start.
std::string moveListTail(const std::string& text);

}  // namespace game
