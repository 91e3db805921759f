#include "tools/puzzlegen/endgame_puzzles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chess/movegen.h"
#include "tools/puzzlegen/endgame_table.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;

namespace {

// The longest mates asked for: long enough to teach the technique, short enough to solve.
constexpr int kLongestMate = 15;
// A job offers a few candidates; the committer takes the first that fits the set.
constexpr int kCandidatesPerJob = 4;
// Draws of a random position with the wanted mate length, then of one with a unique key.
constexpr int kDrawsPerPosition = 100000;
constexpr int kPositionsPerCandidate = 50;
// The fifty-move rule draws at this many plies without a capture or a pawn move.
constexpr int kFiftyMovePlies = 100;

int matePlies(const Position& pos, Ending ending) { return endgameTable(ending).matePlies(pos); }

// The legal moves of pos that keep to the table's best play: to a position one ply nearer
// the mate.
std::vector<Move> bestMoves(Position& pos, Ending ending, int plies) {
    MoveList moves;
    generateLegal<GEN_ALL>(pos, moves);
    std::vector<Move> out;
    for (Move m : moves) {
        pos.makeMove(m);
        if (endingOf(pos) == ending && matePlies(pos, ending) == plies - 1) out.push_back(m);
        pos.unmakeMove(m);
    }
    return out;
}

bool isMated(const Position& pos) {
    MoveList replies;
    generateLegal<GEN_ALL>(pos, replies);
    return replies.size == 0 && pos.inCheck();
}

std::string joinMoves(const std::vector<Move>& line) {
    std::string out;
    for (Move m : line) {
        if (!out.empty()) out += ' ';
        out += moveToUci(m);
    }
    return out;
}

}  // namespace

std::optional<Found> tablePuzzle(const Position& start, int64_t job, int index) {
    if (!isBasicEndgame(start)) return std::nullopt;
    const Ending ending = *endingOf(start);
    const int plies = matePlies(start, ending);
    if (plies <= 0) return std::nullopt;
    Position pos = start;
    std::vector<Move> line;
    for (int left = plies; left > 0; --left) {
        // Ties keep the order of the move generator, so the line is the same every time.
        const std::vector<Move> best = bestMoves(pos, ending, left);
        if (best.empty()) return std::nullopt;
        line.push_back(best.front());
        pos.makeMove(best.front());
    }
    Puzzle p{0, job, start.fen(), joinMoves(line), (plies + 1) / 2, 0};
    if (!tableProves(p)) return std::nullopt;  // another first move as fast, or too late
    return Found{p, {kBasicEndgameSet}, start.sideToMove(), index};
}

std::string tableFault(const Puzzle& p) {
    Position start;
    if (!start.setFen(p.fen) || !isBasicEndgame(start)) return "not a basic endgame";
    const Ending ending = *endingOf(start);
    const int plies = matePlies(start, ending);
    if (plies < 0) return "a draw";
    if (plies != 2 * p.mate - 1) return "mate in " + std::to_string((plies + 1) / 2);
    if (start.rule50() + plies >= kFiftyMovePlies) return "the fifty-move rule comes first";
    std::vector<Move> line;
    if (!parseLine(start, p.solution, line)) return "an illegal move in the solution";
    Position pos = start;
    for (int ply = 0; ply < plies; ++ply) {
        const std::vector<Move> best = bestMoves(pos, ending, plies - ply);
        if (ply == 0 && best.size() > 1)
            return std::to_string(best.size()) + " first moves mate as fast";
        if (ply == int(line.size())) return "the solution stops before the mate";
        if (std::find(best.begin(), best.end(), line[ply]) == best.end())
            return "ply " + std::to_string(ply + 1) + " is not best play";
        pos.makeMove(line[ply]);
    }
    if (int(line.size()) > plies) return "the solution goes on after the mate";
    return isMated(pos) ? "" : "the line does not end in mate";
}

std::vector<Move> tableBestMoves(Position& pos) {
    const std::optional<Ending> ending = endingOf(pos);
    if (!ending) return {};
    const int plies = matePlies(pos, *ending);
    return plies > 0 ? bestMoves(pos, *ending, plies) : std::vector<Move>{};
}

Outcome basicEndgameJob(std::mt19937_64& rng, int64_t job) {
    Outcome o;
    for (int index = 0; index < kCandidatesPerJob; ++index) {
        const Ending ending = Ending(rng() % 3);
        const EndgameTable& table = endgameTable(ending);
        const int moves = 1 + int(rng() % std::min(kLongestMate, table.longestMate()));
        for (int attempt = 0; attempt < kPositionsPerCandidate; ++attempt) {
            std::optional<std::string> fen = table.randomMate(rng, moves, kDrawsPerPosition);
            Position pos;
            if (!fen || !pos.setFen(*fen)) break;
            ++o.positions;
            if (std::optional<Found> f = tablePuzzle(pos, job, index)) {
                o.found.push_back(*f);
                break;
            }
        }
    }
    o.complete = true;
    return o;
}

}  // namespace puzzlegen
