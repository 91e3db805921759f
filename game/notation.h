#pragma once

#include <string>
#include <vector>

#include "game/rules.h"

// The move record the game keeps for every move, and the short algebraic text the move
// list shows for it.
//
// A record is eight characters: the piece that moved (a pawn's letter for a promotion),
// origin and target squares, the captured letter or ' ', a special mark (' ', castling
// K Q k q, the promoted piece, en passant G g) and '+' when the move gives check.
namespace game {

// The record of an applied move; `check` sets the last character.
std::string moveRecord(const MoveEffect& effect, bool check);

// Short algebraic text of a record: e4, Nf3, exd5, e8=Q+, 0-0, 0-0-0. No disambiguation
// is added, and castling never carries a check mark.
std::string shortAlgebraic(const std::string& record);

// The text one move adds to the move list: " 12.Nf3" for a white move, " Nf6" for black.
std::string moveListEntry(const std::string& record, bool whiteMoved, int moveNumber);

// The most of a stored move list a game takes: far above any real game's.
inline constexpr size_t kMoveListCap = 16 * 1024;
// A stored move list cut to its last kMoveListCap characters, from a move's start.
std::string moveListTail(const std::string& text);

// The move list of a prefix and records numbered from 1, white first.
std::string moveListText(const std::string& prefix, const std::vector<std::string>& records);

}  // namespace game
