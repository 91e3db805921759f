/*
 * Keeps a chess position as an array of squares and a set of bitboards that must agree, plus a
 * stack of states holding what a move alone cannot restore: key, castling rights, en passant
 * square, clocks, checkers and captured piece. setFen checks a position and builds the first
 * state; making a move changes the board and pushes a new state, and unmaking, in strict reverse
 * order, pops it. The repetition tests walk that stack by key, so the key updated move by move
 * must equal the one computeKeys would give. The hash keys and castling masks are shared by all
 * positions.
 */
#include "chess/position.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sstream>

#include "chess/movegen.h"

namespace chess {

namespace zobrist {
Key psq[12][64];
Key castling[16];
Key epFile[8];
Key side;
}  // namespace zobrist

namespace {

// Castling rights lost when a move starts or ends on the square.
int castleMask[64];

// The seed is fixed, so every run gets the same keys. They are drawn in sequence: reordering the
// loops, or adding a table between them, changes the keys drawn afterwards.
void initZobrist() {
    uint64_t s = 0x2545F4914F6CDD1DULL;
    auto rnd = [&s] {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ULL;
    };
    for (auto& p : zobrist::psq)
        for (Key& k : p) k = rnd();
    // One key for each combination of the four rights, not one for each right, so a change of
    // rights swaps one whole key for another.
    for (Key& k : zobrist::castling) k = rnd();
    for (Key& k : zobrist::epFile) k = rnd();
    zobrist::side = rnd();
    for (int& m : castleMask) m = 0;
    // Squares count from a1 = 0 to h8 = 63, so 0, 4 and 7 are White's rook, king and rook at the
    // start, and 56, 60 and 63 are Black's.
    castleMask[0] = WHITE_OOO;
    castleMask[7] = WHITE_OO;
    castleMask[4] = WHITE_OO | WHITE_OOO;
    castleMask[56] = BLACK_OOO;
    castleMask[63] = BLACK_OO;
    castleMask[60] = BLACK_OO | BLACK_OOO;
}

// The index of a letter is its Piece value, used in both directions by setFen and fen. strchr also
// finds the terminating zero, which is why setFen tests the character itself as well.
const char PIECE_CHARS[] = "PNBRQKpnbrqk";

// True only when the whole string is a number that fits an int: "12x", an empty string and an
// overflow are all refused.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

Position::Position(Blank) {
    initBitboards();
    // A local static is initialised once per process, even when several threads build positions at
    // the same time.
    static bool keysReady = (initZobrist(), true);
    (void)keysReady;
}

// Goes through the Blank constructor because setFen builds a Blank position itself; a default one
// there would recurse without end.
Position::Position() : Position(Blank{}) {
    [[maybe_unused]] const bool ready = setFen(START_FEN);
    assert(ready);
}

// This and the next two helpers keep the array and both bitboards in step but leave the key alone:
// makeMove updates it beside each call, and setFen computes it at the end.
void Position::putPiece(Piece p, int sq) {
    assert(isPiece(p) && board[sq] == NO_PIECE);
    board[sq] = p;
    byType[typeOf(p)] |= bb(sq);
    byColor[colorOf(p)] |= bb(sq);
}

void Position::removePiece(int sq) {
    Piece p = board[sq];
    assert(isPiece(p));
    byType[typeOf(p)] ^= bb(sq);
    byColor[colorOf(p)] ^= bb(sq);
    board[sq] = NO_PIECE;
}

void Position::movePiece(int from, int to) {
    Piece p = board[from];
    assert(isPiece(p) && board[to] == NO_PIECE);
    // Both squares are flipped at once, which is right only if `from` holds the piece and `to` is
    // empty; a captured piece must be removed first.
    Bitboard ft = bb(from) | bb(to);
    byType[typeOf(p)] ^= ft;
    byColor[colorOf(p)] ^= ft;
    board[to] = p;
    board[from] = NO_PIECE;
}

// Computes the key from nothing. Anything that enters here must also be updated in makeMove and
// makeNullMove, or equal positions stop having equal keys.
void Position::computeKeys(StateInfo& st) const {
    st.key = 0;
    for (int sq = 0; sq < 64; ++sq)
        if (board[sq] != NO_PIECE) st.key ^= zobrist::psq[board[sq]][sq];
    st.key ^= zobrist::castling[st.castling];
    if (st.epSquare >= 0) st.key ^= zobrist::epFile[fileOf(st.epSquare)];
    if (stm == BLACK) st.key ^= zobrist::side;
}

bool Position::setFen(const std::string& fen, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::istringstream in(fen);
    // Only the placement and the side are required. A failed read at the end of the text leaves
    // these defaults as they are.
    std::string placement, side, castle = "-", ep = "-", half = "0", full = "1";
    in >> placement >> side;
    if (placement.empty()) return fail("empty position");
    if (side.empty()) return fail("no side to move");
    in >> castle >> ep >> half >> full;

    // Everything is built in a separate position and moved into this one at the very end, so a
    // refused FEN leaves this position unchanged.
    Position p{Blank{}};
    std::memset(p.byType, 0, sizeof(p.byType));
    std::memset(p.byColor, 0, sizeof(p.byColor));
    for (Piece& x : p.board) x = NO_PIECE;
    int rank = 7, file = 0;
    for (char ch : placement) {
        if (ch == '/') {
            if (file != 8)
                return fail("rank " + std::to_string(rank + 1) + " does not hold 8 squares");
            if (--rank < 0) return fail("more than 8 ranks");
            file = 0;
        } else if (ch >= '1' && ch <= '8') {
            file += ch - '0';
            if (file > 8)
                return fail("rank " + std::to_string(rank + 1) + " holds more than 8 squares");
        } else if (const char* f = std::strchr(PIECE_CHARS, ch); f && ch) {
            if (file > 7)
                return fail("rank " + std::to_string(rank + 1) + " holds more than 8 squares");
            p.putPiece(Piece(f - PIECE_CHARS), makeSquare(file++, rank));
        } else {
            return fail("unknown piece letter");
        }
    }
    // The last rank has no slash after it, so its length is checked here.
    if (rank != 0 || file != 8) return fail("the board does not hold 8 full ranks");
    for (Color c : {WHITE, BLACK}) {
        const char* name = c == WHITE ? "white" : "black";
        // Must come before the check tests below, which ask for the square of each king.
        if (popcount(p.pieces(c, KING)) != 1)
            return fail(std::string(name) + " must have exactly one king");
        int pawns = popcount(p.pieces(c, PAWN));
        // Pieces beyond the starting set can only be promoted pawns, so each uses up one of the
        // eight: three queens count as 2 extra and leave room for 6 pawns.
        int extra = std::max(0, popcount(p.pieces(c, KNIGHT)) - 2) +
                    std::max(0, popcount(p.pieces(c, BISHOP)) - 2) +
                    std::max(0, popcount(p.pieces(c, ROOK)) - 2) +
                    std::max(0, popcount(p.pieces(c, QUEEN)) - 1);
        if (pawns > 8 || pawns + extra > 8)
            return fail(std::string(name) + " has more pieces than a game can produce");
    }
    if (p.pieces(PAWN) & (rankBB(0) | rankBB(7))) return fail("pawn on the first or last rank");
    if (side == "w")
        p.stm = WHITE;
    else if (side == "b")
        p.stm = BLACK;
    else
        return fail("side to move must be w or b");

    StateInfo st{};
    st.castling = 0;
    if (castle != "-") {
        for (char ch : castle) {
            int right = ch == 'K'   ? WHITE_OO
                        : ch == 'Q' ? WHITE_OOO
                        : ch == 'k' ? BLACK_OO
                        : ch == 'q' ? BLACK_OOO
                                    : 0;
            if (!right) return fail("unknown castling letter");
            st.castling |= right;
        }
    }
    // Keep only the rights whose king and rook stand on their original squares.
    auto has = [&p](int sq, Piece pc) { return p.board[sq] == pc; };
    // Without this, a right whose rook is gone would stay in the key and could let castling be
    // tried with no rook in the corner.
    if (!has(4, makePiece(WHITE, KING))) st.castling &= ~(WHITE_OO | WHITE_OOO);
    if (!has(7, makePiece(WHITE, ROOK))) st.castling &= ~WHITE_OO;
    if (!has(0, makePiece(WHITE, ROOK))) st.castling &= ~WHITE_OOO;
    if (!has(60, makePiece(BLACK, KING))) st.castling &= ~(BLACK_OO | BLACK_OOO);
    if (!has(63, makePiece(BLACK, ROOK))) st.castling &= ~BLACK_OO;
    if (!has(56, makePiece(BLACK, ROOK))) st.castling &= ~BLACK_OOO;

    st.epSquare = -1;
    if (ep != "-") {
        if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] < '1' || ep[1] > '8')
            return fail("bad en passant square");
        int sq = makeSquare(ep[0] - 'a', ep[1] - '1');
        Color us = p.stm;
        // With White to move and "e6", sq is 44 and the pawn that just advanced stands on 36, e5.
        // The rank test comes first in the condition below, so a square near the edge does not
        // index outside the board.
        int pushed = us == WHITE ? sq - 8 : sq + 8;
        // Only a capture that can really happen counts; anything else is dropped.
        if (relativeRank(us, sq) == 5 && p.board[pushed] == makePiece(~us, PAWN) &&
            p.board[sq] == NO_PIECE && (PawnAttacks[~us][sq] & p.pieces(us, PAWN)))
            st.epSquare = sq;
    }
    int fullmove = 1;
    if (!parseInt(half, st.rule50) || st.rule50 < 0) return fail("bad halfmove clock");
    if (!parseInt(full, fullmove) || fullmove < 0) return fail("bad move number");
    st.rule50 = std::min(st.rule50, 1000);
    fullmove = std::min(std::max(fullmove, 1), 100000);
    // Half-moves since the start of move 1: move 3 with Black to move gives 2 * 2 + 1 = 5, and
    // fen() turns that back into 1 + 5 / 2 = 3.
    p.ply = 2 * (fullmove - 1) + (p.stm == BLACK);
    st.pliesFromNull = 0;
    st.captured = NO_PIECE;
    st.dirty.count = 0;
    st.serial = ++p.lastSerial;
    // A position where the king could be captured is refused. makeNullMove, which marks the next
    // side as not in check, relies on this.
    if (p.attacked(p.kingSquare(~p.stm), p.stm, p.pieces()))
        return fail("the side not to move is in check");
    st.checkers = p.attackersTo(p.kingSquare(p.stm), p.pieces()) & p.pieces(~p.stm);
    if (popcount(st.checkers) > 2) return fail("more than two pieces give check");
    // Comes after the board, side, rights and en passant square are final, since all of them enter
    // the key.
    p.computeKeys(st);
    p.states.reserve(256);
    p.states.push_back(st);
    *this = std::move(p);
    return true;
}

std::string Position::fen() const {
    std::string s;
    for (int r = 7; r >= 0; --r) {
        int empty = 0;
        for (int f = 0; f < 8; ++f) {
            Piece pc = board[makeSquare(f, r)];
            if (pc == NO_PIECE) {
                ++empty;
                continue;
            }
            if (empty) s += char('0' + empty);
            empty = 0;
            s += PIECE_CHARS[pc];
        }
        if (empty) s += char('0' + empty);
        if (r) s += '/';
    }
    s += stm == WHITE ? " w " : " b ";
    int c = castlingRights();
    if (!c) s += '-';
    if (c & WHITE_OO) s += 'K';
    if (c & WHITE_OOO) s += 'Q';
    if (c & BLACK_OO) s += 'k';
    if (c & BLACK_OOO) s += 'q';
    s += ' ';
    // The state holds this square only when a pawn stands ready to capture, so after 1. e4 from
    // the start the field is "-" and not "e3".
    s += epSquare() >= 0 ? squareName(epSquare()) : "-";
    s += ' ';
    s += std::to_string(rule50());
    s += ' ';
    s += std::to_string(1 + ply / 2);
    return s;
}

// Works backwards from the target: White pawns that attack a square stand where a Black pawn on
// that square would attack. The occupancy given affects only the sliding pieces, so a caller can
// look through pieces it leaves out.
Bitboard Position::attackersTo(int sq, Bitboard occ) const {
    return (PawnAttacks[BLACK][sq] & pieces(WHITE, PAWN)) |
           (PawnAttacks[WHITE][sq] & pieces(BLACK, PAWN)) | (KnightAttacks[sq] & byType[KNIGHT]) |
           (KingAttacks[sq] & byType[KING]) |
           (bishopAttacks(sq, occ) & (byType[BISHOP] | byType[QUEEN])) |
           (rookAttacks(sq, occ) & (byType[ROOK] | byType[QUEEN]));
}

bool Position::attacked(int sq, Color by, Bitboard occ) const {
    Bitboard them = byColor[by];
    return (PawnAttacks[~by][sq] & byType[PAWN] & them) ||
           (KnightAttacks[sq] & byType[KNIGHT] & them) || (KingAttacks[sq] & byType[KING] & them) ||
           (bishopAttacks(sq, occ) & (byType[BISHOP] | byType[QUEEN]) & them) ||
           (rookAttacks(sq, occ) & (byType[ROOK] | byType[QUEEN]) & them);
}

Bitboard Position::pinned(Color c) const {
    int ksq = kingSquare(c);
    Bitboard them = byColor[~c];
    // Snipers are the enemy sliders that would hit the king on an empty board. A single piece in
    // between is pinned if it belongs to `c`; none in between means check, and two or more shield
    // each other.
    Bitboard snipers = ((rookAttacks(ksq, 0) & (byType[ROOK] | byType[QUEEN])) |
                        (bishopAttacks(ksq, 0) & (byType[BISHOP] | byType[QUEEN]))) &
                       them;
    Bitboard occ = pieces(), result = 0;
    while (snipers) {
        Bitboard b = BetweenBB[ksq][popLsb(snipers)] & occ;
        if (b && !moreThanOne(b)) result |= b & byColor[c];
    }
    return result;
}

void Position::makeMove(Move m) {
    // A move of this position: one of the mover's pieces, not onto another of them.
    assert(isMove(m) && isPiece(board[fromSq(m)]) && colorOf(board[fromSq(m)]) == stm);
    assert(board[toSq(m)] == NO_PIECE || colorOf(board[toSq(m)]) != stm);
    // A copy, so rights, clocks and key carry over from the previous state, which stays intact for
    // unmakeMove.
    StateInfo st = states.back();
    ++st.rule50;
    ++st.pliesFromNull;
    st.captured = NO_PIECE;
    // Unmaking does not give a number back, so a move tried in place of another gets a different
    // serial.
    st.serial = ++lastSerial;
    DirtyPieces& dirty = st.dirty;
    dirty.count = 0;
    // Records a change of the board: `to` is -1 for a piece that leaves it, `from` is -1 for one
    // that appears. A capturing promotion needs the most entries, three.
    auto changed = [&dirty](Piece p, int from, int to) {
        dirty.piece[dirty.count] = p;
        dirty.from[dirty.count] = from;
        dirty.to[dirty.count++] = to;
    };
    Key k = st.key ^ zobrist::side;
    if (st.epSquare >= 0) {
        k ^= zobrist::epFile[fileOf(st.epSquare)];
        st.epSquare = -1;
    }
    int from = fromSq(m), to = toSq(m);
    Piece pc = board[from];
    Color us = stm, them = ~us;
    if (kindOf(m) == CASTLING) {
        // King from 4 to 6 moves the rook from 7 to 5; king from 4 to 2 moves it from 0 to 3.
        int rFrom = to > from ? from + 3 : from - 4, rTo = to > from ? from + 1 : from - 1;
        Piece rook = board[rFrom];
        movePiece(from, to);
        movePiece(rFrom, rTo);
        changed(pc, from, to);
        changed(rook, rFrom, rTo);
        k ^= zobrist::psq[pc][from] ^ zobrist::psq[pc][to] ^ zobrist::psq[rook][rFrom] ^
             zobrist::psq[rook][rTo];
    } else {
        // In an en passant capture the pawn taken is not on the target square: White moving to 44
        // takes the pawn on 36.
        int capSq = kindOf(m) == EN_PASSANT ? (us == WHITE ? to - 8 : to + 8) : to;
        if (board[capSq] != NO_PIECE) {
            st.captured = board[capSq];
            changed(st.captured, capSq, -1);
            k ^= zobrist::psq[st.captured][capSq];
            removePiece(capSq);
            st.rule50 = 0;
        }
        movePiece(from, to);
        // A promotion is recorded further down as a pawn that leaves and a new piece that appears.
        if (kindOf(m) != PROMOTION) changed(pc, from, to);
        k ^= zobrist::psq[pc][from] ^ zobrist::psq[pc][to];
        if (typeOf(pc) == PAWN) {
            st.rule50 = 0;
            // The XOR is 16 only for a double step: e2-e4 is 12 ^ 28 = 16, with 20, e3, in the
            // middle. As in setFen, the square is kept only if an enemy pawn attacks it, so a
            // position gets the same key whether reached by moves or read from a FEN.
            if ((to ^ from) == 16 && (PawnAttacks[us][(from + to) / 2] & pieces(them, PAWN))) {
                st.epSquare = (from + to) / 2;
                k ^= zobrist::epFile[fileOf(st.epSquare)];
            } else if (kindOf(m) == PROMOTION) {
                Piece promo = makePiece(us, promoType(m));
                removePiece(to);
                putPiece(promo, to);
                changed(pc, from, -1);
                changed(promo, -1, to);
                // The pawn's key on the target square was added above with the ordinary move;
                // adding it again cancels it.
                k ^= zobrist::psq[pc][to] ^ zobrist::psq[promo][to];
            }
        }
    }
    // Looking at `to` as well takes away the right when a rook is captured in its corner. If no
    // right really changes, the same key is removed and put back.
    if (st.castling && (castleMask[from] | castleMask[to])) {
        k ^= zobrist::castling[st.castling];
        st.castling &= ~(castleMask[from] | castleMask[to]);
        k ^= zobrist::castling[st.castling];
    }
    stm = them;
    ++ply;
    st.key = k;
    // Needs the board after the move; a discovered check is found as well, since all attackers of
    // the king are collected.
    st.checkers = attackersTo(kingSquare(them), pieces()) & byColor[us];
    states.push_back(st);
}

void Position::unmakeMove(Move m) {
    // The move that made this state.
    assert(states.size() > 1 && isMove(m) && isPiece(board[toSq(m)]) &&
           colorOf(board[toSq(m)]) != stm);
    stm = ~stm;
    --ply;
    Color us = stm;
    int from = fromSq(m), to = toSq(m);
    // Read before the state is popped, since the board no longer shows what was taken.
    Piece captured = states.back().captured;
    if (kindOf(m) == CASTLING) {
        int rFrom = to > from ? from + 3 : from - 4, rTo = to > from ? from + 1 : from - 1;
        movePiece(to, from);
        movePiece(rTo, rFrom);
    } else {
        // The promoted piece becomes a pawn again first, so that a pawn is what moves back.
        if (kindOf(m) == PROMOTION) {
            removePiece(to);
            putPiece(makePiece(us, PAWN), to);
        }
        movePiece(to, from);
        // Only now is the target square empty, as putPiece requires.
        if (captured != NO_PIECE)
            putPiece(captured, kindOf(m) == EN_PASSANT ? (us == WHITE ? to - 8 : to + 8) : to);
    }
    // Popping restores key, rights, en passant square, clocks and checkers, so none of them needs
    // undoing by hand.
    states.pop_back();
}

void Position::makeNullMove() {
    assert(!inCheck());
    StateInfo st = states.back();
    st.key ^= zobrist::side;
    if (st.epSquare >= 0) st.key ^= zobrist::epFile[fileOf(st.epSquare)];
    st.epSquare = -1;
    ++st.rule50;
    // Stops the repetition tests from looking back past the null move, as no real game joins the
    // positions on its two sides.
    st.pliesFromNull = 0;
    st.captured = NO_PIECE;
    st.dirty.count = 0;
    st.serial = ++lastSerial;
    st.checkers = 0;
    stm = ~stm;
    ++ply;
    states.push_back(st);
}

void Position::unmakeNullMove() {
    assert(states.size() > 1);
    stm = ~stm;
    --ply;
    states.pop_back();
}

void Position::dropUnreachableHistory() {
    const StateInfo& st = states.back();
    // A repetition is looked for back to the last irreversible move or null move; from 100
    // plies on the fifty-move rule alone decides.
    const size_t reachable = size_t(std::min({st.rule50, st.pliesFromNull, 100})) + 1;
    // Erasing shifts the states that stay, so it waits until 256 can go at once: with 4 reachable
    // nothing happens until there are 260. Moves whose states are dropped can no longer be unmade.
    constexpr size_t BATCH = 256;
    if (states.size() < reachable + BATCH) return;
    states.erase(states.begin(), states.end() - std::ptrdiff_t(reachable));
}

bool Position::isDraw(int searchPly) const {
    const StateInfo& st = states.back();
    if (st.rule50 >= 100) {
        // A mate on the hundredth half-move wins over the draw, so when in check the position
        // counts as drawn only if a legal move exists.
        if (!st.checkers) return true;
        MoveList list;
        generateLegal<GEN_ALL>(*this, list);
        return list.size > 0;
    }
    int end = std::min(st.rule50, st.pliesFromNull);
    int n = int(states.size()) - 1, seen = 0;
    // The same side is to move only every second ply, and two plies cannot restore a position, so
    // the search starts at 4. The test of n - i covers a history shorter than the clock, as after
    // a FEN.
    for (int i = 4; i <= end && n - i >= 0; i += 2) {
        if (states[n - i].key == st.key) {
            // One earlier occurrence is enough within the last searchPly plies; further back it
            // takes two.
            if (i <= searchPly || ++seen >= 2) return true;
        }
    }
    return false;
}

int Position::repetitions() const {
    const StateInfo& st = states.back();
    const int end = std::min(st.rule50, st.pliesFromNull), n = int(states.size()) - 1;
    int seen = 0;
    for (int i = 4; i <= end && n - i >= 0; i += 2) seen += states[n - i].key == st.key;
    return seen;
}

bool Position::insufficientMaterial() const {
    // Any pawn, rook or queen can still lead to mate. Two knights reach the last line and give
    // false too.
    if (pieces(PAWN) | pieces(ROOK) | pieces(QUEEN)) return false;
    int minors = popcount(pieces(KNIGHT) | pieces(BISHOP));
    if (minors <= 1) return true;
    // Bishops only, all on squares of one colour.
    constexpr Bitboard DARK = 0xAA55AA55AA55AA55ULL;
    Bitboard b = pieces(BISHOP);
    // Bishops on c1 and f8 both stand on dark squares, so no light square can ever be attacked by
    // either: true.
    return !pieces(KNIGHT) && (!(b & DARK) || !(b & ~DARK));
}

// Tells whether the exchanges on the target square, each side taking with its least valuable
// piece, leave the mover at least `threshold` ahead. Castling, en passant and promotion are not
// played out and count as 0.
bool Position::seeGe(Move m, int threshold) const {
    assert(isMove(m));
    if (kindOf(m) != NORMAL) return 0 >= threshold;
    int from = fromSq(m), to = toSq(m);
    int swap = PIECE_VALUE[board[to] == NO_PIECE ? NO_TYPE : typeOf(board[to])] - threshold;
    if (swap < 0) return false;
    // What is still missing if the moving piece is lost. With a pawn at 100 and a rook at 500,
    // pawn takes rook at threshold 0 gives 100 - 500 = -400, true without looking further; rook
    // takes pawn gives 400 and goes on.
    swap = PIECE_VALUE[typeOf(board[from])] - swap;
    if (swap <= 0) return true;
    Bitboard occ = pieces() ^ bb(from) ^ bb(to);
    Color side = stm;
    Bitboard attackers = attackersTo(to, occ);
    Bitboard diag = byType[BISHOP] | byType[QUEEN], straight = byType[ROOK] | byType[QUEEN];
    // The answer if the exchange stopped now; it flips with each capture.
    int res = 1;
    for (;;) {
        side = ~side;
        // Drops the pieces already used, which the slider lookups below can bring back.
        attackers &= occ;
        Bitboard mine = attackers & byColor[side];
        if (!mine) break;
        res ^= 1;
        PieceType t = PAWN;
        Bitboard b = 0;
        for (; t <= KING; t = PieceType(t + 1))
            if ((b = mine & byType[t])) break;
        // The king may take only if the other side has no attacker left; otherwise his capture
        // does not count and the result flips back.
        if (t == KING) return (attackers & ~byColor[side]) ? res ^ 1 : res;
        // Stops when the other side cannot make good the balance even by taking this piece.
        // Comparing with res settles ties for the mover, who needs only to reach the threshold.
        if ((swap = PIECE_VALUE[t] - swap) < res) break;
        occ ^= bb(lsb(b));
        // A piece that leaves may open a line for a slider behind it. A knight is never on a line
        // with the target, so its capture opens none.
        if (t == PAWN || t == BISHOP || t == QUEEN) attackers |= bishopAttacks(to, occ) & diag;
        if (t == ROOK || t == QUEEN) attackers |= rookAttacks(to, occ) & straight;
    }
    return res;
}

Move Position::parseMove(const std::string& text) const {
    MoveList list;
    generateLegal<GEN_ALL>(*this, list);
    // Only legal moves are compared, so a match needs no further check.
    for (Move m : list)
        if (moveToUci(m) == text) return m;
    return MOVE_NONE;
}

}  // namespace chess
