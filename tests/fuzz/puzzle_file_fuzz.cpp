// Any bytes as a puzzle file: the line lookup never crashes or reads past the text and
// finds exactly the lines the file ends with a line feed, the same as the walk over every
// line; unscrambling is its own inverse; a line with a valid frame has the body it was
// built from; the body is read as the game reads a position; and a puzzle the line reader
// takes writes back to a line it takes again, its own moves right.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/position.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_line.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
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
        }
    }
    return 0;
}
