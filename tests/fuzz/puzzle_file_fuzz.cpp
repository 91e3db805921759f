// Any bytes as a puzzle file: the line lookup never crashes or reads past the text and
// finds exactly the lines the file ends with a line feed, the same as the walk over every
// line; unscrambling is its own inverse; a line with a valid frame has the body it was
// built from; the body is read as the game reads a position; a puzzle the line reader
// takes writes back to a line it takes again, its own moves right; a game played along it
// gets the line's defences and ends solved; and the body's words played as moves against
// any line judge without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/position.h"
#include "game/state/game_state.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_line.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Each word of the text in place of each of the line's moves, after the line's moves
// before it: judged, and a standing that says solved names no more plies than were played.
void judgeOthers(const puzzle::Line& line, const std::vector<std::string>& others) {
    constexpr size_t kMostTried = 16;
    std::vector<std::string> moves;
    for (const puzzle::Step& step : line.steps) {
        for (size_t i = 0; i < others.size() && i < kMostTried; ++i) {
            moves.push_back(others[i]);
            const game::PuzzleStanding s = game::puzzleStanding(line, moves);
            check(s.state != game::PuzzleStanding::State::Solved || s.at <= moves.size());
            moves.pop_back();
        }
        moves.push_back(step.move);
    }
}

// The line played through as the game screen plays it: the user's moves, the line's
// defences; a result by the rules (a dead position, say) may end it first.
void playAlong(const puzzle::Line& line) {
    if (line.steps.empty()) return;
    std::optional<game::GameState> g = game::GameState::begin(line.fen);
    check(g.has_value() && g->setPuzzleLine(line));
    for (size_t ply = 0; ply < line.steps.size(); ++ply) {
        if (g->phase() == game::Phase::ResultShown) break;
        const std::optional<game::CoordMove> m = game::readCoordMove(line.steps[ply].move);
        check(m.has_value());
        if (ply % 2 == 0) {
            check(g->userMove(*m) == game::GameState::Outcome::Applied);
        } else {
            check(g->lineDefence() == m);
            check(g->engineMove(*m));
        }
    }
    check(g->puzzleSolved() || g->phase() == game::Phase::ResultShown);
    check(g->brokenInvariant().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = puzzle::lineCount(text);
    std::vector<std::string_view> walked;
    puzzle::forEachStoredLine(text, [&](int n, std::string_view line) {
        check(n == static_cast<int>(walked.size()) + 1);
        walked.push_back(line);
    });
    check(static_cast<int>(walked.size()) == lines);
    check(!puzzle::storedLine(text, 0) && !puzzle::storedLine(text, lines + 1));
    for (int n = 1; n <= lines; ++n) {
        const std::optional<std::string_view> line = puzzle::storedLine(text, n);
        check(line && *line == walked[n - 1]);
        const std::string plain = puzzle::scramble(*line);
        check(puzzle::scramble(plain) == *line);
        const std::string body = puzzle::bodyOf(plain);
        if (puzzle::hasValidFrame(plain)) check(puzzle::plainLine(body) == plain);
        (void)game::readFen(body);
        // A line the reader takes is one the writer gives back, and its moves check.
        if (std::optional<puzzle::Line> read = puzzle::readStoredLine(*line)) {
            check(puzzle::parseLineText(puzzle::lineText(*read)).has_value());
            for (size_t ply = 0; ply < read->steps.size(); ply += 2)
                check(puzzle::isRightMove(*read, ply, read->steps[ply].move));
            playAlong(*read);
            judgeOthers(*read, words(body));
        }
    }
    return 0;
}
