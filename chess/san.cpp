/*
 * Writes legal moves in algebraic notation and reads them back. Reading has no grammar of its own:
 * parseSan spells every legal move with toSan and compares the texts, so both directions agree by
 * construction. toSan plays the move on the caller's position to find check or mate and takes it
 * back before returning.
 */
#include "chess/san.h"

#include "chess/movegen.h"

namespace chess {

std::string toSan(Position& pos, Move m) {
    std::string s;
    int from = fromSq(m), to = toSq(m);
    PieceType t = typeOf(pos.movedPiece(m));
    if (kindOf(m) == CASTLING) {
        s = to > from ? "O-O" : "O-O-O";
    } else if (t == PAWN) {
        if (pos.isCapture(m)) {
            s += char('a' + fileOf(from));
            s += 'x';
        }
        s += squareName(to);
        if (kindOf(m) == PROMOTION) {
            s += '=';
            s += "NBRQ"[promoType(m) - KNIGHT];
        }
    } else {
        s += "PNBRQK"[t];
        MoveList list;
        generateLegal<GEN_ALL>(pos, list);
        // Counts only pieces of the same type that can legally reach the same target, so a pinned
        // rival adds nothing. The file is preferred, then the rank, then the whole square: rooks
        // on a1 and a5 going to a3 share the file but not the rank, which gives "R1a3".
        bool other = false, sameFile = false, sameRank = false;
        for (Move o : list) {
            if (o == m || toSq(o) != to || typeOf(pos.movedPiece(o)) != t) continue;
            other = true;
            sameFile |= fileOf(fromSq(o)) == fileOf(from);
            sameRank |= rankOf(fromSq(o)) == rankOf(from);
        }
        if (other) {
            if (!sameFile)
                s += char('a' + fileOf(from));
            else if (!sameRank)
                s += char('1' + rankOf(from));
            else
                s += squareName(from);
        }
        if (pos.isCapture(m)) s += 'x';
        s += squareName(to);
    }
    pos.makeMove(m);
    if (pos.inCheck()) {
        MoveList replies;
        generateLegal<GEN_ALL>(pos, replies);
        // In check with no legal reply is mate.
        s += replies.size ? '+' : '#';
    }
    pos.unmakeMove(m);
    return s;
}

static std::string bare(std::string s) {
    while (!s.empty() && std::string("+#!?").find(s.back()) != std::string::npos) s.pop_back();
    for (char& c : s)
        if (c == '0') c = 'O';
    return s;
}

Move parseSan(Position& pos, const std::string& san) {
    MoveList list;
    generateLegal<GEN_ALL>(pos, list);
    std::string want = bare(san);
    for (Move m : list)
        if (bare(toSan(pos, m)) == want) return m;
    // Some suites omit the "=" of promotions.
    for (Move m : list) {
        std::string s = bare(toSan(pos, m));
        // Turns "e8=Q" into "e8Q" before comparing.
        if (auto eq = s.find('='); eq != std::string::npos && s.erase(eq, 1) == want) return m;
    }
    return MOVE_NONE;
}

std::vector<std::string> sanMovePairs(const Position& start, std::span<const Move> moves) {
    Position pos = start;
    std::vector<std::string> pairs;
    for (Move m : moves) {
        const std::string san = toSan(pos, m);
        if (pos.sideToMove() == WHITE || pairs.empty()) {
            // The number comes from the plies before the move: ply 22 and ply 23 both give 12.
            std::string entry = std::to_string(1 + pos.gamePly() / 2);
            entry += pos.sideToMove() == WHITE ? "." : "... ";
            pairs.push_back(entry + san);
        } else {
            pairs.back() += " " + san;
        }
        pos.makeMove(m);
    }
    return pairs;
}

}  // namespace chess
