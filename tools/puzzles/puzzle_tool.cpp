/*
 * Converts plain FEN text to the stored form and checks stored text, working on strings in memory
 * and collecting problems instead of stopping at the first. The legality test is passed in by the
 * caller, so both directions can apply the same rule. Duplicates are found through a map the
 * caller owns and hands to each check in turn.
 */
#include "tools/puzzles/puzzle_tool.h"

#include <filesystem>

#include "puzzles/puzzle_file.h"

namespace puzzletool {

namespace {
std::string_view trimmed(std::string_view s) {
    const char* blank = " \t\r";
    size_t first = s.find_first_not_of(blank);
    // A line of blanks only becomes empty, which scrambleFile reports as an empty line.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blank) - first + 1);
}

// The position without the move counters, so that a position is found twice whatever
// its counters say.
std::string_view placement(std::string_view fen) {
    size_t space = 0;
    for (int fields = 1; fields <= 4; ++fields) {
        // The first search starts at 0, the later ones just past the space found before. In "K1k5
        // w - - 0 1" the spaces are at 4, 6, 8 and 10, which leaves "K1k5 w - -". A text with
        // fewer than four spaces is returned whole.
        space = fen.find(' ', space + (fields > 1));
        if (space == std::string_view::npos) return fen;
    }
    return fen.substr(0, space);
}
}  // namespace

Scrambled scrambleFile(std::string_view plain, const PositionCheck& legal) {
    Scrambled out;
    size_t start = 0;
    while (start < plain.size()) {
        size_t end = plain.find('\n', start);
        if (end == std::string_view::npos) end = plain.size();
        std::string fen(trimmed(plain.substr(start, end - start)));
        // A final line feed puts start at the end of the text and so opens no extra line: "A\n" is
        // one line, "A\n\n" is two, the second of them empty.
        start = end + 1;
        // Counted before the checks, so rejected lines keep their true numbers in the problems.
        int n = ++out.lines;
        if (fen.empty()) {
            out.problems.push_back({n, "empty line"});
            continue;
        }
        if (std::string why = legal(fen); !why.empty()) {
            out.problems.push_back({n, "not a legal position (" + why + "): " + fen});
            continue;
        }
        // A line feed ends a stored line, so one inside the scrambled text would split the puzzle
        // in two.
        std::optional<std::string> stored = puzzle::scrambleLine(puzzle::plainLine(fen));
        if (!stored) {
            out.problems.push_back({n, "would scramble to a line feed: " + fen});
            continue;
        }
        out.text += *stored;
        out.text += '\n';
    }
    if (out.lines == 0) out.problems.push_back({0, "no lines"});
    if (!out.problems.empty()) out.text.clear();
    return out;
}

Checked checkFile(std::string_view stored, int expectedLines, const PositionCheck& legal,
                  const std::string& name, SeenPositions& seen) {
    Checked out;
    out.lines = puzzle::lineCount(stored);
    if (!stored.empty() && stored.back() != '\n')
        out.problems.push_back({out.lines + 1, "last line has no line feed, so it is no puzzle"});
    if (expectedLines > 0 && out.lines != expectedLines)
        out.problems.push_back({0, std::to_string(out.lines) + " lines, the set has " +
                                       std::to_string(expectedLines)});
    puzzle::forEachStoredLine(stored, [&](int n, std::string_view line) {
        std::optional<std::string> fen = fenOfStoredLine(line);
        if (!fen) {
            out.problems.push_back({n, "marker or checksum wrong"});
        } else if (std::string why = legal(*fen); !why.empty()) {
            // Only a position that passed the tests above is recorded. An existing entry is left
            // alone by emplace, so `at` names the first place it was seen. The map makes its own
            // string from the view, which therefore need not outlive `fen`.
            out.problems.push_back({n, "not a legal position (" + why + "): " + *fen});
        } else if (auto [at, fresh] = seen.emplace(placement(*fen), name + ":" + std::to_string(n));
                   !fresh) {
            out.problems.push_back({n, "the position of " + at->second + ": " + *fen});
        }
    });
    return out;
}

std::optional<std::string> fenOfStoredLine(std::string_view line) {
    // Scrambling a second time gives the plain line back. The frame is tested before the FEN is
    // taken out of it.
    std::string plain = puzzle::scramble(line);
    if (!puzzle::hasValidFrame(plain)) return std::nullopt;
    return puzzle::fenOf(plain);
}

int setOfFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    if (!name.starts_with("mate") || !name.ends_with(".txt")) return 0;
    // The 8 covers "mate" and ".txt", four characters each: "mate12.txt" has 10 and leaves "12",
    // while "mate.txt" leaves nothing and gives 0.
    std::string digits = name.substr(4, name.size() - 8);
    // At most four digits keep stoi within int, and refusing a leading zero leaves one valid name
    // per set number.
    if (digits.empty() || digits.size() > 4 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(digits);
}

}  // namespace puzzletool
