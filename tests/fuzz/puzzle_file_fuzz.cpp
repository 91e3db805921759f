// Any bytes as a puzzle file: the line lookup never crashes or reads past the text and
// finds exactly the lines the file ends with a line feed, the same as the walk over every
// line; unscrambling is its own inverse; a line with a valid frame has the FEN it was
// built from; and the position handed to the game screen is read as the game reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/position.h"
#include "puzzles/puzzle_file.h"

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
        const std::string fen = puzzle::fenOf(plain);
        if (puzzle::hasValidFrame(plain)) check(puzzle::plainLine(fen) == plain);
        (void)game::readFen(fen);
    }
    return 0;
}
