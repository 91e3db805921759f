#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/position.h"

// The rules the touch board enforces, on a board array alone: where a piece may go,
// which squares are attacked, what a coordinate move does to the board, and whether
// it leaves the mover's king attacked.
//
// Why the rules have two homes. The engine, the tools and every check of outside input use
// the rules library (chess/, proven by perft). The game screen keeps these on the character
// board it draws from, because what it shows is made of their intermediate steps: the
// targets of a piece by the movement rules (of which the screen marks the legal ones), and
// what a move did to the board (MoveEffect) for the sprites and the move record. The two
// must agree on which moves are legal: the cross-check (tests/game/cross_check_test.cpp,
// CrossCheck.*) plays both over a fixture, random playouts and the shared perft suites,
// and is the guard of that decision. A rule both need and that the game shows no step of
// belongs to chess/.
namespace game {

// Targets of the piece on `from` by the movement rules: rook and bishop rays stop at
// the first piece (an enemy's square is a target, an own piece's is not), knight and
// king jumps skip own pieces, pawns step, double-step from their second rank, capture
// diagonally and take en passant from their fifth rank. Castling is a target only while
// the right is held, the king stands on e1/e8 and is not in check, the squares between
// king and rook are empty and the squares the king crosses and lands on are not attacked.
std::vector<Square> pieceTargets(const Board& board, Square from, std::string_view enPassant,
                                 CastlingRights castling);

// Squares the rook rays (file down, file up, rank down, rank up) and the bishop rays
// ((-1,-1), (-1,+1), (+1,-1), (+1,+1)) of a piece of the given colour reach.
std::vector<Square> rookRays(const Board& board, Square from, bool white);
std::vector<Square> bishopRays(const Board& board, Square from, bool white);

// Whether the piece on `from` attacks `target` (pawns only diagonally forward).
bool attacks(const Board& board, Square from, Square target);
// The first piece of the given colour, files 1..8 and within a file ranks 1..8, that
// attacks `target`.
std::optional<Square> firstAttacker(const Board& board, Square target, bool byWhite);
// The king of a colour, first found in the same order.
std::optional<Square> findKing(const Board& board, bool white);

// What one applied coordinate move did.
struct MoveEffect {
    Square from, to;
    char moved = 0;     // the letter that moved, a pawn's letter for a promotion
    char captured = 0;  // the letter taken on the target square
    char mark = ' ';    // castling K Q k q, promotion letter, en passant G g
    std::optional<Square> enPassantVictim;
    std::optional<Square> rookFrom, rookTo;
};

// Applies a coordinate move (coord_move.h) to the board; a text that is none changes
// nothing. The piece moves, castling takes the rook along, a pawn reaching the last rank
// with a promotion letter becomes that piece in its own colour, en passant removes the
// pawn passed. Castling rights are lost by a king or rook move (both of that colour) and by
// the capture of a rook on its corner; the en passant square becomes the one behind a
// double step that an enemy pawn beside the target could take, else "-".
MoveEffect applyMove(Board& board, CastlingRights& castling, std::string& enPassant,
                     std::string_view move);

// Whether the king of the given colour is attacked.
bool kingAttacked(const Board& board, bool white);

// Whether the move, made by the side of the piece on its origin, leaves that side's king
// attacked.
bool leavesKingAttacked(const Board& board, CastlingRights castling, std::string_view enPassant,
                        std::string_view move);

// Every move the board accepts for one side: each target of its pieces that does not
// leave its king attacked; a pawn reaching the last rank gives one move per piece of the
// promotion panel (q r b n).
std::vector<std::string> acceptedMoves(const Board& board, CastlingRights castling,
                                       std::string_view enPassant, bool white);

}  // namespace game
