/*
 * Converts plain puzzle lines to the stored form and checks stored files, working on text in
 * memory and returning problems instead of printing them. Both directions go line by line and
 * carry on after a fault, so one run reports every bad line. Converting gives up its whole text if
 * there is a single problem. Checking also records each position in a map owned by the caller,
 * which is how repeats are found across files.
 */
#include "tools/puzzles/puzzle_tool.h"

#include <filesystem>

#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_line.h"

namespace puzzletool {

namespace {
// The result is a view into s, so it must not outlive the text behind it.
std::string_view trimmed(std::string_view s) {
    const char* blank = " \t\r";
    size_t first = s.find_first_not_of(blank);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blank) - first + 1);
}

// The position without the move counters, so that a position is found twice whatever
// its counters say.
std::string_view placement(std::string_view fen) {
    size_t space = 0;
    for (int fields = 1; fields <= 4; ++fields) {
        // The first search starts at 0, later ones just past the space found before. In "P w - e3
        // 0 1" the spaces found are at 1, 3, 5 and 8, giving "P w - e3"; with fewer than four
        // spaces the whole text is kept.
        space = fen.find(' ', space + (fields > 1));
        if (space == std::string_view::npos) return fen;
    }
    return fen.substr(0, space);
}
}  // namespace

Scrambled scrambleFile(std::string_view plain) {
    Scrambled out;
    size_t start = 0;
    while (start < plain.size()) {
        size_t end = plain.find('\n', start);
        if (end == std::string_view::npos) end = plain.size();
        std::string text(trimmed(plain.substr(start, end - start)));
        // Stepping past the line feed means a final one adds no empty line: "a\n" is one line, but
        // "a\n\n" is two, the second reported as empty.
        start = end + 1;
        // Counted before any test, so n matches the line's number in the plain file even after
        // faulty lines.
        int n = ++out.lines;
        if (text.empty()) {
            out.problems.push_back({n, "empty line"});
            continue;
        }
        std::string why;
        std::optional<puzzle::Line> line = puzzle::parseLineText(text, &why);
        if (!line) {
            out.problems.push_back({n, why + ": " + text});
            continue;
        }
        std::optional<std::string> stored = puzzle::storedFormOf(*line);
        if (!stored) {
            out.problems.push_back({n, "would scramble to a line feed: " + text});
            continue;
        }
        out.text += *stored;
        out.text += '\n';
    }
    if (out.lines == 0) out.problems.push_back({0, "no lines"});
    // Text built from the good lines alone would shift the numbers of the puzzles after a bad one.
    if (!out.problems.empty()) out.text.clear();
    return out;
}

Checked checkFile(std::string_view stored, int expectedLines, const std::string& name,
                  SeenPositions& seen) {
    Checked out;
    out.lines = puzzle::lineCount(stored);
    if (!stored.empty() && stored.back() != '\n')
        out.problems.push_back({out.lines + 1, "last line has no line feed, so it is no puzzle"});
    if (expectedLines > 0 && out.lines != expectedLines)
        out.problems.push_back({0, std::to_string(out.lines) + " lines, the set has " +
                                       std::to_string(expectedLines)});
    puzzle::forEachStoredLine(stored, [&](int n, std::string_view line) {
        std::string why;
        std::optional<puzzle::Line> read = puzzle::readStoredLine(line, &why);
        if (!read) {
            out.problems.push_back({n, why});
        } else if (auto [at, fresh] =
                       seen.emplace(placement(read->fen), name + ":" + std::to_string(n));
                   !fresh) {
            // emplace leaves an existing entry alone, so a third copy is also reported against the
            // first place, not the second.
            out.problems.push_back({n, "the position of " + at->second + ": " + read->fen});
        }
    });
    return out;
}

int setOfFileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    if (!name.starts_with("mate") || !name.ends_with(".txt")) return 0;
    // "mate12.txt" has 10 characters, so 2 are taken from index 4: "12". The two tests above
    // ensure at least 8 characters, so the subtraction cannot wrap.
    std::string digits = name.substr(4, name.size() - 8);
    if (digits.empty() || digits.size() > 4 || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    // At most four digits get this far, so stoi can neither throw nor overflow.
    return std::stoi(digits);
}

}  // namespace puzzletool
