#include "game/state/puzzle_play.h"

#include <algorithm>

#include "chess/outcome.h"
#include "chess/position.h"

namespace game {

PuzzleStanding puzzleStanding(const puzzle::Line& line, const std::vector<std::string>& moves) {
    using State = PuzzleStanding::State;
    PuzzleStanding standing;
    chess::Position pos;
    if (line.steps.empty() || !pos.setFen(line.fen)) return standing;
    // A line the rules refuse at any step judges nothing.
    chess::Position replay = pos;
    for (const puzzle::Step& step : line.steps) {
        const chess::Move m = replay.parseMove(step.move);
        if (m == chess::MOVE_NONE) return standing;
        replay.makeMove(m);
    }
    standing.state = State::Solving;
    auto ends = [&standing](State state, size_t at) {
        standing.state = state;
        standing.at = at;
        return standing;
    };
    bool onLine = true;
    for (size_t ply = 0; ply < moves.size(); ++ply) {
        const chess::Move m = pos.parseMove(moves[ply]);
        if (m == chess::MOVE_NONE) return ends(State::Wrong, ply);
        const bool onLineBefore = onLine;
        const bool lineMove =
            onLine && ply < line.steps.size() && moves[ply] == line.steps[ply].move;
        if (ply % 2 == 0) {
            // Off the line a mate's move is taken on trust while solver's moves are left
            // within the line's length; the last place must mate.
            const bool right = onLineBefore ? puzzle::isRightMove(line, ply, moves[ply])
                                            : ply + 2 < line.steps.size();
            pos.makeMove(m);
            onLine = lineMove;
            if (chess::outcome(pos) == chess::Outcome::Checkmate)
                return ends(State::Solved, ply + 1);
            if (!right) return ends(State::Wrong, ply);
            // A tactic's other right move wins as the line does.
            if (onLine ? ply + 1 == line.steps.size() : !line.mates)
                return ends(State::Solved, ply + 1);
        } else {
            // The app plays the line's defence; a defence the line does not know leaves it.
            onLine = lineMove;
            pos.makeMove(m);
            if (onLine && ply + 1 == line.steps.size()) return ends(State::Solved, ply + 1);
        }
    }
    if (moves.size() % 2 == 1 && onLine && moves.size() < line.steps.size())
        standing.defence = line.steps[moves.size()].move;
    return standing;
}

SolutionReplay solutionReplay(const puzzle::Line& line, const std::vector<std::string>& played,
                              size_t wrongAt) {
    wrongAt = std::min(wrongAt, played.size());
    size_t from = 0;
    while (from < wrongAt && from < line.steps.size() && played[from] == line.steps[from].move)
        ++from;
    if (from < wrongAt) from = 0;  // left the line before the wrong move: from the start
    SolutionReplay replay;
    replay.takeBack = played.size() - from;
    for (size_t i = from; i < line.steps.size(); ++i) replay.moves.push_back(line.steps[i].move);
    return replay;
}

}  // namespace game
