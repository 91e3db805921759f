#include "tools/puzzlegen/solution_line.h"

#include <algorithm>

#include "chess/movegen.h"
#include "tools/puzzlegen/classify.h"
#include "tools/puzzlegen/endgame_puzzles.h"
#include "tools/puzzlegen/endgame_table.h"
#include "tools/puzzlegen/mate_prover.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The mates left over which the exact search looks for the solver's other moves.
constexpr int kAlternativesUpTo = 3;
// A tactic's line is played until it has won this much (a minor piece, a pawn short of it
// allowed, as the sets take it), or what the whole line wins when that is less.
constexpr int kWonMaterial = 280;

std::vector<Move> otherMatesAsFast(Position& pos, Move played, int movesLeft, bool table,
                                   MateProver& prover) {
    std::vector<Move> out;
    if (table) {
        for (Move m : tableBestMoves(pos))
            if (m != played) out.push_back(m);
        return out;
    }
    if (movesLeft < 2 || movesLeft > kAlternativesUpTo) return out;
    MoveList moves;
    generateLegal<GEN_ALL>(pos, moves);
    for (Move m : moves)
        if (m != played && prover.moveMatesWithin(pos, m, movesLeft) == Verdict::Yes)
            out.push_back(m);
    return out;
}

// The line of the moves from the puzzle's position; a mate's with the other moves as fast
// when a prover is given.
puzzle::Line lineOf(const Puzzle& p, const Position& start, const std::vector<Move>& moves,
                    MateProver* prover) {
    puzzle::Line line{p.fen, {}, false};
    Position pos = start;
    const bool table = isBasicEndgame(start);
    for (size_t ply = 0; ply < moves.size(); ++ply) {
        puzzle::Step step{moveToUci(moves[ply]), {}};
        if (prover && p.mate > 0 && ply % 2 == 0 && ply > 0) {
            const int left = int(moves.size() - ply + 1) / 2;
            for (Move m : otherMatesAsFast(pos, moves[ply], left, table, *prover))
                step.alsoRight.push_back(moveToUci(m));
        }
        line.steps.push_back(std::move(step));
        pos.makeMove(moves[ply]);
    }
    return line;
}

// How many plies of a tactic's line the player plays (odd: it ends on the solver's move).
size_t tacticPlies(int set, const Position& start, const std::vector<Move>& moves) {
    const Color us = start.sideToMove();
    std::vector<int> gain{0};  // after each ply, the solver's balance less the starting one
    Position pos = start;
    for (Move m : moves) {
        pos.makeMove(m);
        gain.push_back(balance(pos, us) - balance(start, us));
    }
    const int kept = std::min(gain.back(), kWonMaterial);
    if (kept <= 0) return 1;
    for (size_t plies = 1; plies < moves.size(); plies += 2) {
        if (*std::min_element(gain.begin() + long(plies), gain.end()) < kept) continue;
        const std::vector<Move> part(moves.begin(), moves.begin() + long(plies));
        if (showsSetTheme(set, start, 0, findThemes(start, part))) return plies;
    }
    return moves.size();
}

std::optional<puzzle::Line> linePlayed(const Puzzle& p, MateProver* prover) {
    Position start;
    std::vector<Move> moves;
    if (!start.setFen(p.fen) || !parseLine(start, p.solution, moves) || moves.empty())
        return std::nullopt;
    if (p.mate == 0) moves.resize(tacticPlies(p.set, start, moves));
    return lineOf(p, start, moves, prover);
}

}  // namespace

std::optional<puzzle::Line> playedLine(const Puzzle& p, MateProver& prover) {
    return linePlayed(p, &prover);
}

puzzle::Line playedMoves(const Puzzle& p) {
    return linePlayed(p, nullptr).value_or(puzzle::Line{p.fen, {}, false});
}

}  // namespace puzzlegen
