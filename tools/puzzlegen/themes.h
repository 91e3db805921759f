// What a puzzle's solution line does, decided by the rules alone: the mate's pattern, the
// tactic that wins material, and how much the line wins.
#pragma once

#include <string>
#include <vector>

#include "chess/position.h"

namespace puzzlegen {

struct Themes {
    bool mate = false;  // the line ends in checkmate
    int mateMoves = 0;  // the solver's moves in a mating line
    bool backRankMate = false, knightMate = false, pawnMate = false, basicEndgame = false;
    // A solver's move gives up at least a pawn in the exchange, anywhere along the line.
    bool sacrifice = false;
    bool keySacrifice = false;  // the first move itself gives material up
    bool fork = false, pin = false, skewer = false, hangingPiece = false;
    bool discoveredAttack = false, promotion = false, quietMove = false, endgame = false;
    int materialGain = 0;  // centipawns the solver is up at the end of the line, less at the start
    int leadBefore = 0;    // centipawns the solver is up before its first move
};

// The solver stands behind when it is this much (two pawns) or more down in material.
constexpr int kBehind = 200;

// The solver, behind, takes back to about level with its first move: the second half of an
// exchange, no puzzle.
bool isPlainRecapture(const chess::Position& start, chess::Move first);

// The material of colour c in centipawns, kings aside, and c's less the other side's.
int material(const chess::Position& pos, chess::Color c);
int balance(const chess::Position& pos, chess::Color us);

// A line of legal moves from start; an empty line finds nothing.
Themes findThemes(const chess::Position& start, const std::vector<chess::Move>& line);

// How many legal moves mate at once.
int matingMoveCount(const chess::Position& pos);

// The names of the themes found, in a fixed order ("mate", "backRankMate", ...).
std::vector<std::string> themeNames(const Themes& t);

// The squares in front of a king on its first rank (none when it stands elsewhere): those its
// own men take, and of the others those the other side attacks.
struct KingFront {
    chess::Bitboard front = 0, blocked = 0, covered = 0;
    bool shutIn() const { return (blocked | covered) == front; }
};
KingFront backRankFront(const chess::Position& pos, chess::Color king);

// The side to move is mated on its first rank, checked along it, shut in by its own men: the
// squares in front of its king are its own pieces, at most one covered by the mater instead.
bool isBackRankMate(const chess::Position& mated);

// The legal move m loses at least a pawn in the exchange on its square, where the other side
// may take it: a sacrifice.
bool givesMaterialUp(const chess::Position& pos, chess::Move m);

// After a move of the solver to `to`: the targets (two or more pieces, the king among them,
// never a pawn) the piece that moved hits at once; 0 when it hits fewer.
chess::Bitboard forkTargets(const chess::Position& pos, int to);

// After a move of the solver's slider to `to`: the squares of pieces (never a pawn) behind a
// more valuable piece it attacks (or behind the king it checks).
chess::Bitboard skewered(const chess::Position& pos, int to);

// After the solver's move from `from` to `to`: another of its sliders attacks a target, a
// piece and not a pawn, through the square it left.
bool unmasks(const chess::Position& after, chess::Color us, int from, int to);

// The moves of "e2e4 e7e5 ..." from pos; false (line unchanged past the first fault) when
// one of them is not legal where it stands.
bool parseLine(const chess::Position& pos, const std::string& text, std::vector<chess::Move>& line);

}  // namespace puzzlegen
