// The board: bitboards plus a mailbox, make/unmake with Zobrist keys, FEN.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "chess/bitboard.h"

namespace chess {

enum CastlingRight : int { WHITE_OO = 1, WHITE_OOO = 2, BLACK_OO = 4, BLACK_OOO = 8 };

// Pieces a move lifted (to = -1), put down (from = -1) or moved: what a cache of the board,
// such as an evaluation's, needs to follow the move.
struct DirtyPieces {
    int count = 0;
    Piece piece[3];
    int from[3], to[3];
};

struct StateInfo {
    Key key;
    int castling;
    int epSquare;  // -1 when no en passant capture is possible
    int rule50;
    int pliesFromNull;
    Piece captured;
    Bitboard checkers;
    DirtyPieces dirty;  // what the move into this state changed
    uint64_t serial;    // unique within the position, so a cache can tell states apart
};

class Position {
  public:
    Position();

    // Returns false and leaves the position unchanged when the FEN is not usable;
    // error then says why.
    [[nodiscard]] bool setFen(const std::string& fen, std::string* error = nullptr);
    std::string fen() const;

    void makeMove(Move m);
    void unmakeMove(Move m);
    void makeNullMove();
    void unmakeNullMove();
    // Forgets the states no draw rule can look back to any more, so that a long move list
    // costs no more than a short one; the moves made so far can no longer be unmade. Works in
    // batches: cheap enough to call after every move.
    void dropUnreachableHistory();

    Color sideToMove() const { return stm; }
    Piece pieceOn(int sq) const {
        assert(isSquare(sq));
        return board[sq];
    }
    Bitboard pieces() const { return byColor[WHITE] | byColor[BLACK]; }
    Bitboard pieces(Color c) const { return byColor[c]; }
    Bitboard pieces(PieceType t) const { return byType[t]; }
    Bitboard pieces(Color c, PieceType t) const { return byColor[c] & byType[t]; }
    int kingSquare(Color c) const { return lsb(pieces(c, KING)); }

    const StateInfo& state() const { return states.back(); }
    // The states since the position was set, or those dropUnreachableHistory kept, oldest
    // first; the last is the current one.
    std::span<const StateInfo> history() const { return states; }
    Key key() const { return state().key; }
    Bitboard checkers() const { return state().checkers; }
    bool inCheck() const { return state().checkers != 0; }
    int castlingRights() const { return state().castling; }
    int epSquare() const { return state().epSquare; }
    int rule50() const { return state().rule50; }
    int gamePly() const { return ply; }

    Bitboard attackersTo(int sq, Bitboard occ) const;
    bool attacked(int sq, Color by, Bitboard occ) const;
    // Pieces of colour c that shield their own king from a slider.
    Bitboard pinned(Color c) const;

    bool isCapture(Move m) const {
        assert(isMove(m));
        return (board[toSq(m)] != NO_PIECE && kindOf(m) != CASTLING) || kindOf(m) == EN_PASSANT;
    }
    bool isTactical(Move m) const { return isCapture(m) || kindOf(m) == PROMOTION; }
    Piece movedPiece(Move m) const {
        assert(isMove(m));
        return board[fromSq(m)];
    }
    bool nonPawnMaterial(Color c) const { return pieces(c) & ~pieces(PAWN) & ~pieces(KING); }

    // Draw by the fifty-move rule or by a repetition since the last irreversible move;
    // inside the search one earlier occurrence is enough.
    bool isDraw(int searchPly) const;
    // How often the position stood before, since the last irreversible move.
    int repetitions() const;
    bool insufficientMaterial() const;

    // Static exchange evaluation: true when the exchange on the target gains at least threshold.
    bool seeGe(Move m, int threshold) const;

    // The move written in coordinate form, if it is legal here.
    [[nodiscard]] Move parseMove(const std::string& text) const;

  private:
    struct Blank {};
    explicit Position(Blank);
    void putPiece(Piece p, int sq);
    void removePiece(int sq);
    void movePiece(int from, int to);
    void computeKeys(StateInfo& st) const;

    Bitboard byType[6];
    Bitboard byColor[2];
    Piece board[64];
    Color stm;
    int ply;
    std::vector<StateInfo> states;
    uint64_t lastSerial = 0;
};

namespace zobrist {
extern Key psq[12][64];
extern Key castling[16];
extern Key epFile[8];
extern Key side;
}  // namespace zobrist

}  // namespace chess
