#include "tools/puzzlegen/endgame_table.h"

#include <algorithm>
#include <mutex>

#include "game/position.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The table sees the strong side as white; a position with black strong is mirrored.
struct Placement {
    int king = 0, lone = 0;  // the strong king and the lone king
    int piece[2] = {0, 0};   // the strong pieces, in square order
    bool strongToMove = true;
};

// What the strong side holds besides its king.
struct Material {
    PieceType type;
    int count;
};

Material materialOf(Ending e) {
    switch (e) {
        case Ending::QUEEN:
            return {QUEEN, 1};
        case Ending::ROOK:
            return {ROOK, 1};
        case Ending::BISHOPS:
            return {BISHOP, 2};
    }
    return {QUEEN, 1};
}

// Index bits: the side to move, the strong king, the lone king, then six bits a piece.
constexpr int kPieceShift = 13;

uint32_t indexOf(const Placement& p, int count) {
    uint32_t i = uint32_t(p.strongToMove) | uint32_t(p.king) << 1 | uint32_t(p.lone) << 7;
    for (int k = 0; k < count; ++k) i |= uint32_t(p.piece[k]) << (kPieceShift + 6 * k);
    return i;
}

Placement placementAt(uint32_t i, int count) {
    Placement p;
    p.strongToMove = i & 1;
    p.king = int(i >> 1) & 63;
    p.lone = int(i >> 7) & 63;
    for (int k = 0; k < count; ++k) p.piece[k] = int(i >> (kPieceShift + 6 * k)) & 63;
    return p;
}

int squareColour(int sq) { return (fileOf(sq) + rankOf(sq)) & 1; }

// The rules of one ending on placements, fast enough to walk every position many times.
class Rules {
  public:
    explicit Rules(Ending e) : type(materialOf(e).type), count(materialOf(e).count) {}

    uint32_t size() const { return 1u << (kPieceShift + 6 * count); }
    uint32_t index(const Placement& p) const { return indexOf(p, count); }
    Placement at(uint32_t i) const { return placementAt(i, count); }

    Bitboard occupancy(const Placement& p) const {
        Bitboard b = bb(p.king) | bb(p.lone);
        for (int k = 0; k < count; ++k) b |= bb(p.piece[k]);
        return b;
    }

    // Whether a strong piece other than number `skip` attacks sq through occ.
    bool piecesAttack(const Placement& p, int sq, Bitboard occ, int skip = -1) const {
        for (int k = 0; k < count; ++k)
            if (k != skip && (attacksBB(type, p.piece[k], occ) & bb(sq))) return true;
        return false;
    }

    // Legal and in canonical form: no two men on a square, the kings apart, the bishops in
    // square order and on squares of both colours, the lone king not in check with the
    // strong side to move.
    bool isLegal(const Placement& p) const {
        const Bitboard occ = occupancy(p);
        if (popcount(occ) != 2 + count || (KingAttacks[p.king] & bb(p.lone))) return false;
        if (count == 2 &&
            (p.piece[0] > p.piece[1] || squareColour(p.piece[0]) == squareColour(p.piece[1])))
            return false;
        return !p.strongToMove || !piecesAttack(p, p.lone, occ);
    }

    bool inCheck(const Placement& p) const { return piecesAttack(p, p.lone, occupancy(p)); }

    void sortPieces(Placement& p) const {
        if (count == 2 && p.piece[0] > p.piece[1]) std::swap(p.piece[0], p.piece[1]);
    }

    // The lone king's legal moves from a placement with it to move; `takes` when one of them
    // captures a piece, which draws.
    struct LoneMoves {
        int count = 0;
        Placement next[8];
        bool takes = false;
    };
    LoneMoves loneMoves(const Placement& p) const {
        LoneMoves m;
        const Bitboard occ = occupancy(p) ^ bb(p.lone);  // sliders see through the king's square
        for (Bitboard targets = KingAttacks[p.lone] & ~KingAttacks[p.king]; targets;) {
            const int to = popLsb(targets);
            int taken = -1;
            for (int k = 0; k < count; ++k)
                if (p.piece[k] == to) taken = k;
            if (piecesAttack(p, to, occ, taken)) continue;
            if (taken >= 0) {
                m.takes = true;
                continue;
            }
            Placement n = p;
            n.lone = to;
            n.strongToMove = true;
            m.next[m.count++] = n;
        }
        return m;
    }

    // The placements with the strong side to move from which one of its moves reaches p.
    template <class Visit>
    void strongUnmoves(const Placement& p, Visit visit) const {
        const Bitboard occ = occupancy(p);
        Placement q = p;
        q.strongToMove = true;
        for (Bitboard from = KingAttacks[p.king] & ~occ; from;) {
            q.king = popLsb(from);
            visit(q);
        }
        q.king = p.king;
        for (int k = 0; k < count; ++k) {
            for (Bitboard from = attacksBB(type, p.piece[k], occ) & ~occ; from;) {
                Placement r = q;
                r.piece[k] = popLsb(from);
                sortPieces(r);
                visit(r);
            }
        }
    }

    // The placements with the lone king to move from which its move reaches p.
    template <class Visit>
    void loneUnmoves(const Placement& p, Visit visit) const {
        Placement q = p;
        q.strongToMove = false;
        for (Bitboard from = KingAttacks[p.lone] & ~occupancy(p); from;) {
            q.lone = popLsb(from);
            visit(q);
        }
    }

  private:
    PieceType type;
    int count;
};

// The placement of a position of the ending, mirrored when black is the strong side.
Placement placementOf(const Position& pos) {
    const Color strong = pos.pieces(WHITE) != pos.pieces(WHITE, KING) ? WHITE : BLACK;
    const int flip = strong == WHITE ? 0 : 56;
    Placement p;
    p.king = pos.kingSquare(strong) ^ flip;
    p.lone = pos.kingSquare(~strong) ^ flip;
    Bitboard pieces = pos.pieces(strong) & ~pos.pieces(strong, KING);
    for (int k = 0; pieces && k < 2; ++k) p.piece[k] = popLsb(pieces) ^ flip;
    if (p.piece[0] > p.piece[1] && popcount(pos.pieces(strong)) == 3)
        std::swap(p.piece[0], p.piece[1]);
    p.strongToMove = pos.sideToMove() == strong;
    return p;
}

}  // namespace

std::optional<Ending> endingOf(const Position& pos) {
    if (pos.pieces(PAWN) || pos.castlingRights()) return std::nullopt;
    Color strong = pos.pieces(WHITE) != pos.pieces(WHITE, KING) ? WHITE : BLACK;
    if (pos.pieces(~strong) != pos.pieces(~strong, KING)) return std::nullopt;
    const Bitboard ours = pos.pieces(strong) & ~pos.pieces(strong, KING);
    if (popcount(ours) == 1 && (ours & pos.pieces(QUEEN))) return Ending::QUEEN;
    if (popcount(ours) == 1 && (ours & pos.pieces(ROOK))) return Ending::ROOK;
    if (popcount(ours) == 2 && ours == pos.pieces(strong, BISHOP) &&
        squareColour(lsb(ours)) != squareColour(lsb(ours & (ours - 1))))
        return Ending::BISHOPS;
    return std::nullopt;
}

bool isBasicEndgame(const Position& pos) {
    return endingOf(pos) && pos.pieces(~pos.sideToMove()) == pos.pieces(~pos.sideToMove(), KING);
}

EndgameTable::EndgameTable(Ending kind) : ending(kind) {
    initBitboards();
    const Rules rules(ending);
    plies.assign(rules.size(), 0);
    // Plies 0: the lone king to move is mated.
    std::vector<uint32_t> lost, won;
    for (uint32_t i = 0; i < rules.size(); ++i) {
        const Placement p = rules.at(i);
        if (p.strongToMove || !rules.isLegal(p) || !rules.inCheck(p)) continue;
        const Rules::LoneMoves m = rules.loneMoves(p);
        if (m.count == 0 && !m.takes) {
            plies[i] = 1;
            lost.push_back(i);
        }
    }
    // Lost in n plies gives won in n + 1 to every position a strong move reaches it from; a
    // lone-king position is lost in n + 2 once every move it has leads to a win.
    for (int n = 0; !lost.empty(); n += 2) {
        won.clear();
        for (uint32_t i : lost) {
            rules.strongUnmoves(rules.at(i), [&](const Placement& q) {
                const uint32_t j = rules.index(q);
                if (plies[j] || !rules.isLegal(q)) return;
                plies[j] = uint8_t(n + 2);
                won.push_back(j);
            });
        }
        if (!won.empty()) longest = (n + 2) / 2;
        lost.clear();
        for (uint32_t i : won) {
            rules.loneUnmoves(rules.at(i), [&](const Placement& p) {
                const uint32_t j = rules.index(p);
                if (plies[j] || !rules.isLegal(p)) return;
                const Rules::LoneMoves m = rules.loneMoves(p);
                if (m.takes) return;
                for (int k = 0; k < m.count; ++k)
                    if (!plies[rules.index(m.next[k])]) return;
                plies[j] = uint8_t(n + 3);
                lost.push_back(j);
            });
        }
    }
}

int EndgameTable::matePlies(const Position& pos) const {
    return int(plies[Rules(ending).index(placementOf(pos))]) - 1;
}

std::optional<std::string> EndgameTable::randomMate(std::mt19937_64& rng, int moves,
                                                    int tries) const {
    const Rules rules(ending);
    const uint8_t wanted = uint8_t(2 * moves);  // 2 * moves - 1 plies, stored plus one
    for (int t = 0; t < tries; ++t) {
        const uint32_t i = uint32_t(rng() % rules.size()) | 1u;  // the strong side to move
        if (plies[i] != wanted) continue;
        const Placement p = rules.at(i);
        const bool whiteStrong = rng() % 2;
        const int flip = whiteStrong ? 0 : 56;
        game::Board board{};
        auto put = [&](int sq, char white) {
            const int s = sq ^ flip;
            board[fileOf(s) + 1][rankOf(s) + 1] = whiteStrong ? white : char(white ^ 32);
        };
        put(p.king, 'K');
        put(p.lone, 'k');
        for (int k = 0; k < materialOf(ending).count; ++k) put(p.piece[k], "QRB"[int(ending)]);
        return game::placementText(board) + (whiteStrong ? " w - - 0 1" : " b - - 0 1");
    }
    return std::nullopt;
}

const EndgameTable& endgameTable(Ending ending) {
    static std::once_flag built[3];
    static std::optional<EndgameTable> tables[3];
    const int i = int(ending);
    std::call_once(built[i], [&] { tables[i].emplace(ending); });
    return *tables[i];
}

}  // namespace puzzlegen
