// The puzzle files' tool:
//   puzzles scramble SET PLAIN.txt [DIR]   writes DIR/mateSET.txt from a file of puzzle
//                                          lines (a FEN, then the line's moves if any)
//   puzzles show FILE [N]                  prints puzzle N (or every puzzle) in that form
//   puzzles check FILE...                  checks whole files, and that no position is in
//                                          two places; exit status 1 on a fault
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_line.h"
#include "puzzles/puzzle_sets.h"
#include "tools/puzzles/puzzle_tool.h"

namespace {

// Returns 2, so a caller can tell a mistyped command from a job that ran and failed, which gives
// 1.
int usage() {
    std::fprintf(stderr,
                 "usage: puzzles scramble SET PLAIN.txt [DIR]   puzzle lines to DIR/mateSET.txt\n"
                 "       puzzles show FILE [N]                  puzzle N (or all) as a line\n"
                 "       puzzles check FILE...                  count, checksums, legality\n");
    return 2;
}

// A whole number from 1 up, or 0.
int number(const char* text) {
    // strtol leaves end at the first character it could not use, so a number followed by anything
    // else is refused below.
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    // "12" gives 12, while "", "12x", "0", "-3" and "1000000" all give 0. The upper bound also
    // keeps the cast to int from losing digits.
    return *text && !*end && n > 0 && n < 1000000 ? static_cast<int>(n) : 0;
}

// Reports its own failure on standard error and leaves *out untouched, so callers just return 1.
bool read(const std::string& path, std::string* out) {
    std::string error;
    std::optional<std::string> data = platform::readWholeFile(path, &error);
    if (!data) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    *out = std::move(*data);
    return true;
}

void printProblems(const std::string& file, const std::vector<puzzletool::Problem>& problems) {
    // A badly broken file could fault on every line: with 25 problems, 20 are printed and the last
    // line says 5 more.
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < problems.size() && i < kShown; ++i) {
        if (problems[i].line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), problems[i].line,
                         problems[i].what.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", file.c_str(), problems[i].what.c_str());
    }
    if (problems.size() > kShown)
        std::fprintf(stderr, "%s: %zu more problems\n", file.c_str(), problems.size() - kShown);
}

// All or nothing: one bad line in the plain file stops the job before the output path is even
// built, so a set file already there stays as it was.
int scramble(int set, const std::string& plainPath, const std::string& dir) {
    std::string plain;
    if (!read(plainPath, &plain)) return 1;
    puzzletool::Scrambled out = puzzletool::scrambleFile(plain);
    if (!out.problems.empty()) {
        printProblems(plainPath, out.problems);
        std::fprintf(stderr, "nothing written\n");
        return 1;
    }
    std::string path = dir + "/" + puzzle::fileName(set);
    std::string error;
    if (!platform::writeFileAtomically(path, out.text, &error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %d puzzles\n", path.c_str(), out.lines);
    // A zero count means there is nothing to compare with. A different count is only noted and the
    // status stays 0, whereas check treats it as a fault.
    if (int count = puzzle::setCount(set); count && count != out.lines)
        std::printf("note: set %d holds %d puzzles in the app\n", set, count);
    return 0;
}

// Here n is 0 for every puzzle, or a puzzle's number from 1; main refuses an argument that does
// not parse, so a typing error cannot turn into 0.
int show(const std::string& path, int n) {
    std::string stored;
    if (!read(path, &stored)) return 1;
    int lines = puzzle::lineCount(stored);
    if (n > lines) {
        std::fprintf(stderr, "%s: no puzzle %d (the file holds %d)\n", path.c_str(), n, lines);
        return 1;
    }
    int status = 0;
    // The return inside the callback only skips one line, so the walk goes on to the end of the
    // file even after puzzle n is printed.
    puzzle::forEachStoredLine(stored, [&](int i, std::string_view line) {
        if (n && i != n) return;
        std::string why;
        if (std::optional<puzzle::Line> read = puzzle::readStoredLine(line, &why)) {
            std::printf("%s\n", puzzle::lineText(*read).c_str());
        } else {
            // A damaged line goes to standard error and the walk continues, so the readable
            // puzzles still reach standard output while the exit status records the fault.
            std::fprintf(stderr, "%s:%d: damaged (%s)\n", path.c_str(), i, why.c_str());
            status = 1;
        }
    });
    return status;
}

// Adds this file's positions to seen, which the caller passes on to the next file; a repeat is
// therefore reported in the later of the two places.
int check(const std::string& path, puzzletool::SeenPositions& seen) {
    std::string stored;
    if (!read(path, &stored)) return 1;
    int expected = puzzle::setCount(puzzletool::setOfFileName(path));
    puzzletool::Checked out = puzzletool::checkFile(stored, expected, path, seen);
    if (!out.problems.empty()) {
        printProblems(path, out.problems);
        return 1;
    }
    std::printf("%s: %d puzzles, all good\n", path.c_str(), out.lines);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string command = argv[1];
    if (command == "scramble" && (argc == 4 || argc == 5)) {
        int set = number(argv[2]);
        if (!set) return usage();
        return scramble(set, argv[3], argc == 5 ? argv[4] : ".");
    }
    if (command == "show" && (argc == 3 || argc == 4)) {
        // Without a number n stays 0, meaning all. The next line turns away an explicit "0" or
        // "abc", which would otherwise print the whole file.
        int n = argc == 4 ? number(argv[3]) : 0;
        if (argc == 4 && !n) return usage();
        return show(argv[2], n);
    }
    if (command == "check") {
        // A position may appear once in all the files given.
        puzzletool::SeenPositions seen;
        int status = 0;
        // The status is gathered with |= rather than returned at once, so one faulty file does not
        // keep the others from being checked, and the result is 1 if one or more failed.
        for (int i = 2; i < argc; ++i) status |= check(argv[i], seen);
        return status;
    }
    return usage();
}
