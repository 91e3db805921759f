/*
 * Generates, tests and applies chess moves on a plain letter board. Target generation works from
 * geometry and occupancy and leaves the mover's own king unchecked, except along a castling path.
 * acceptedMoves closes that gap: it plays each candidate on a copy through applyMove and drops
 * those after which firstAttacker finds an enemy piece hitting the king. Nothing is kept between
 * calls, so board, castling rights and en passant text belong to the caller and must describe the
 * same position; applyMove updates the three together.
 */
#include "game/rules.h"

#include <cctype>
#include <cstdlib>

#include "game/coord_move.h"

namespace game {

namespace {

bool ownPiece(char c, bool white) { return white ? isWhitePiece(c) : isBlackPiece(c); }

// Any letter of the knight's or king's own case blocks it ('A'..'Z' or 'a'..'z').
bool sameCase(char c, bool white) {
    return white ? (c >= 'A' && c <= 'Z') : (c >= 'a' && c <= 'z');
}

// Walks each of four directions until the edge or a piece. An own piece ends the ray before its
// square is added, an enemy piece after. A white rook on d4 with a black pawn on d6 gets d5 and d6
// upwards; were the pawn white, just d5. Results are appended, which lets the queen use two calls
// on one list.
void rays(const Board& board, Square from, bool white, const int (*dirs)[2],
          std::vector<Square>& out) {
    for (int d = 0; d < 4; ++d) {
        int f = from.file + dirs[d][0], r = from.rank + dirs[d][1];
        for (; isOnBoard(f, r); f += dirs[d][0], r += dirs[d][1]) {
            char c = board[f][r];
            if (ownPiece(c, white)) break;
            out.push_back({f, r});
            if (c != 0) break;
        }
    }
}

constexpr int kRookDirs[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kBishopDirs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kKnightJumps[8][2] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2},
                                    {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
constexpr int kKingSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                  {0, 1},   {1, -1}, {1, 0},  {1, 1}};

void jumps(const Board& board, Square from, bool white, const int (*steps)[2],
           std::vector<Square>& out) {
    for (int i = 0; i < 8; ++i) {
        int f = from.file + steps[i][0], r = from.rank + steps[i][1];
        if (isOnBoard(f, r) && !sameCase(board[f][r], white)) out.push_back({f, r});
    }
}

bool attackedBy(const Board& board, Square sq, bool byWhite) {
    return firstAttacker(board, sq, byWhite).has_value();
}

// Castling targets of a king on e1 / e8 (the rook on its corner, the squares between
// empty, the right held, the king's path not attacked).
void castlingTargets(const Board& board, Square from, bool white, CastlingRights castling,
                     std::vector<Square>& out) {
    const int rank = white ? 1 : 8;
    if (from.file != 5 || from.rank != rank) return;
    const char rook = white ? 'R' : 'r';
    const bool kingSide = white ? castling.whiteKing : castling.blackKing;
    const bool queenSide = white ? castling.whiteQueen : castling.blackQueen;
    if (!kingSide && !queenSide) return;
    // A king in check may not castle, whichever side still has its right.
    if (attackedBy(board, from, !white)) return;
    // Tests the squares the king crosses and lands on: f and g, or d and c. The b-file square must
    // be empty but may be attacked, since the king never touches it. The king still stands on e
    // during the test, yet hides no attack along the rank: a piece behind it would already be
    // giving check.
    auto safe = [&](int file) { return !attackedBy(board, {file, rank}, !white); };
    if (kingSide && board[6][rank] == 0 && board[7][rank] == 0 && board[8][rank] == rook &&
        safe(6) && safe(7))
        out.push_back({7, rank});
    if (queenSide && board[2][rank] == 0 && board[3][rank] == 0 && board[4][rank] == 0 &&
        board[1][rank] == rook && safe(4) && safe(3))
        out.push_back({3, rank});
}

void pawnTargets(const Board& board, Square from, bool white, std::string_view enPassant,
                 std::vector<Square>& out) {
    const int dir = white ? 1 : -1;
    const int ahead = from.rank + dir;
    // Besides the rule, this guards the array: a white pawn on rank 8 would otherwise read index
    // 9, one past the end.
    if (ahead < 1 || ahead > 8) return;  // a pawn on its last rank goes nowhere
    if (board[from.file][ahead] == 0) {
        out.push_back({from.file, ahead});
        const int start = white ? 2 : 7;
        // Nested in the single step, so a piece directly ahead blocks both moves. From e2, e3 and
        // e4 must both be empty.
        if (from.rank == start && board[from.file][ahead + dir] == 0)
            out.push_back({from.file, ahead + dir});
    }
    for (int df : {-1, 1}) {
        int f = from.file + df;
        if (f < 1 || f > 8) continue;
        char c = board[f][ahead];
        if (white ? isBlackPiece(c) : isWhitePiece(c)) out.push_back({f, ahead});
    }
    // The en passant square is empty, so the diagonal loop above passes over it. With "e6", a
    // white pawn on d5 or f5 gains e6; a field of "-" parses to nothing.
    if (auto ep = parseSquare(enPassant)) {
        if (std::abs(ep->file - from.file) == 1 && from.rank == (white ? 5 : 4)) out.push_back(*ep);
    }
}

}  // namespace

std::vector<Square> rookRays(const Board& board, Square from, bool white) {
    std::vector<Square> out;
    rays(board, from, white, kRookDirs, out);
    return out;
}

std::vector<Square> bishopRays(const Board& board, Square from, bool white) {
    std::vector<Square> out;
    rays(board, from, white, kBishopDirs, out);
    return out;
}

// The colour comes from the letter's case, not from whose turn it is, and an empty square yields
// an empty list. Targets may still expose the mover's king; leavesKingAttacked decides that.
std::vector<Square> pieceTargets(const Board& board, Square from, std::string_view enPassant,
                                 CastlingRights castling) {
    std::vector<Square> out;
    const char letter = board[from.file][from.rank];
    const bool white = letter >= 'A' && letter <= 'Z';
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'r':
            rays(board, from, white, kRookDirs, out);
            break;
        case 'b':
            rays(board, from, white, kBishopDirs, out);
            break;
        case 'q':
            rays(board, from, white, kRookDirs, out);
            rays(board, from, white, kBishopDirs, out);
            break;
        case 'n':
            jumps(board, from, white, kKnightJumps, out);
            break;
        case 'k':
            castlingTargets(board, from, white, castling, out);
            jumps(board, from, white, kKingSteps, out);
            break;
        case 'p':
            pawnTargets(board, from, white, enPassant, out);
            break;
        default:
            break;
    }
    return out;
}

// Tells whether the piece on `from` bears on `target`, whatever stands there. This differs from
// pieceTargets: a pawn counts on its two forward diagonals even when they are empty, as the
// castling path test needs, and pins are ignored because a pinned piece still gives check.
bool attacks(const Board& board, Square from, Square target) {
    const char letter = board[from.file][from.rank];
    const bool white = letter >= 'A' && letter <= 'Z';
    const int df = target.file - from.file, dr = target.rank - from.rank;
    const int adf = std::abs(df), adr = std::abs(dr);
    if (adf == 0 && adr == 0) return false;
    // Looks strictly between the two squares: for a1 to a8 the step is (0, 1) and a2 to a7 are
    // read. Callers must test alignment first, as the && below does; off a line the walk would
    // miss the target and run out of the board.
    auto clearLine = [&] {
        const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
        for (int f = from.file + sf, r = from.rank + sr; f != target.file || r != target.rank;
             f += sf, r += sr)
            if (board[f][r] != 0) return false;
        return true;
    };
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'p':
            return adf == 1 && dr == (white ? 1 : -1);
        case 'n':
            return (adf == 1 && adr == 2) || (adf == 2 && adr == 1);
        case 'k':
            return adf <= 1 && adr <= 1;
        case 'r':
            return (adf == 0 || adr == 0) && clearLine();
        case 'b':
            return adf == adr && clearLine();
        case 'q':
            return (adf == 0 || adr == 0 || adf == adr) && clearLine();
        default:
            return false;
    }
}

// Scans from a1 up each file in turn, so with several attackers the one on the lowest file, then
// the lowest rank, is returned.
std::optional<Square> firstAttacker(const Board& board, Square target, bool byWhite) {
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) {
            char c = board[f][r];
            if (c == 0 || (byWhite ? !isWhitePiece(c) : !isBlackPiece(c))) continue;
            if (attacks(board, {f, r}, target)) return Square{f, r};
        }
    return std::nullopt;
}

std::optional<Square> findKing(const Board& board, bool white) {
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r)
            if (board[f][r] == (white ? 'K' : 'k')) return Square{f, r};
    return std::nullopt;
}

// A board without that king counts as not attacked, so such positions filter out no moves.
bool kingAttacked(const Board& board, bool white) {
    auto king = findKing(board, white);
    return king && attackedBy(board, *king, !white);
}

// Plays a move without judging its legality. Text that cannot be read returns a default effect and
// leaves board, rights and en passant field untouched. Origin and target are read before they are
// overwritten, so the effect keeps the moved and captured letters.
MoveEffect applyMove(Board& board, CastlingRights& castling, std::string& enPassant,
                     std::string_view move) {
    MoveEffect e;
    const std::optional<CoordMove> m = readCoordMove(move);
    if (!m) return e;
    e.from = m->from;
    e.to = m->to;
    e.moved = board[e.from.file][e.from.rank];
    e.captured = board[e.to.file][e.to.rank];
    board[e.to.file][e.to.rank] = e.moved;
    board[e.from.file][e.from.rank] = 0;

    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(e.moved)));
    const bool white = e.moved >= 'A' && e.moved <= 'Z';
    auto loseRights = [&](bool whiteSide) {
        (whiteSide ? castling.whiteKing : castling.blackKing) = false;
        (whiteSide ? castling.whiteQueen : castling.blackQueen) = false;
    };
    if (lower == 'k') loseRights(white);
    // A rook that leaves its corner, or is taken on it, takes that corner's right alone.
    for (const Square corner : {e.from, e.to}) {
        // Both ends are checked because one move can cost each side a right: a rook going from a1
        // to take on a8 clears whiteQueen and blackQueen.
        if (corner == Square{8, 1}) castling.whiteKing = false;
        if (corner == Square{1, 1}) castling.whiteQueen = false;
        if (corner == Square{8, 8}) castling.blackKing = false;
        if (corner == Square{1, 8}) castling.blackQueen = false;
    }

    const int homeRank = white ? 1 : 8;
    // A king going two files from its home square is taken as castling and brings its rook along:
    // e1g1 moves h1 to f1, e1c1 moves a1 to d1.
    if (lower == 'k' && e.from.file == 5 && e.from.rank == homeRank && e.to.rank == homeRank &&
        (e.to.file == 3 || e.to.file == 7)) {
        const bool kingSide = e.to.file == 7;
        e.rookFrom = Square{kingSide ? 8 : 1, homeRank};
        e.rookTo = Square{kingSide ? 6 : 4, homeRank};
        board[e.rookFrom->file][homeRank] = 0;
        board[e.rookTo->file][homeRank] = white ? 'R' : 'r';
        e.mark = kingSide ? (white ? 'K' : 'k') : (white ? 'Q' : 'q');
    }

    // The new piece replaces the pawn on the board and becomes the mark, while e.moved keeps the
    // pawn's letter. For "e7e8q" by white, moved is 'P' and mark is 'Q'.
    if (lower == 'p' && m->promotion) {
        const char piece = m->promotion;
        if (piece == 'q' || piece == 'r' || piece == 'b' || piece == 'n') {
            const char promoted =
                white ? static_cast<char>(std::toupper(static_cast<unsigned char>(piece))) : piece;
            board[e.to.file][e.to.rank] = promoted;
            e.mark = promoted;
        }
    }

    // Must run before the field is replaced below, as it compares with the square left by the
    // previous move. The victim stands beside the origin, not on the target: for e5d6 it is
    // removed from d5, and e.captured stays 0.
    if (lower == 'p' && enPassant != "-" && enPassant == squareName(e.to)) {
        e.enPassantVictim = Square{e.to.file, e.from.rank};
        board[e.to.file][e.from.rank] = 0;
        e.mark = white ? 'G' : 'g';
    }

    std::string next = "-";
    if (lower == 'p' && std::abs(e.to.rank - e.from.rank) == 2) {
        const char enemy = white ? 'p' : 'P';
        // The field is set just when an enemy pawn stands next to the arrival square. After e2e4
        // with a black pawn on d4 it becomes "e3"; without such a neighbour it is "-".
        const bool beside = (e.to.file > 1 && board[e.to.file - 1][e.to.rank] == enemy) ||
                            (e.to.file < 8 && board[e.to.file + 1][e.to.rank] == enemy);
        if (beside) next = squareName({e.to.file, white ? 3 : 6});
    }
    enPassant = std::move(next);
    return e;
}

// Works on copies, the rights being passed by value, so the caller's position is unchanged. The
// move must start with a valid square, since its first two characters index the board directly:
// "e2" gives file 5, rank 2.
bool leavesKingAttacked(const Board& board, CastlingRights castling, std::string_view enPassant,
                        std::string_view move) {
    Board after = board;
    std::string ep(enPassant);
    const char letter = board[move[0] - 'a' + 1][move[1] - '0'];
    applyMove(after, castling, ep, move);
    return kingAttacked(after, letter >= 'A' && letter <= 'Z');
}

std::vector<std::string> acceptedMoves(const Board& board, CastlingRights castling,
                                       std::string_view enPassant, bool white) {
    std::vector<std::string> moves;
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) {
            const char c = board[f][r];
            if (c == 0 || (white ? !isWhitePiece(c) : !isBlackPiece(c))) continue;
            for (Square to : pieceTargets(board, {f, r}, enPassant, castling)) {
                CoordMove move{{f, r}, to};
                const bool promotes = (c == 'P' && to.rank == 8) || (c == 'p' && to.rank == 1);
                // One test serves all four promotions: whichever piece appears, it fills the same
                // square and so shields the king equally. Playing the move out also catches an en
                // passant capture that opens a line by removing two pawns from one rank.
                if (leavesKingAttacked(board, castling, enPassant, coordText(move))) continue;
                if (!promotes) {
                    moves.push_back(coordText(move));
                    continue;
                }
                for (char piece : {'q', 'r', 'b', 'n'}) {
                    move.promotion = piece;
                    moves.push_back(coordText(move));
                }
            }
        }
    return moves;
}

}  // namespace game
