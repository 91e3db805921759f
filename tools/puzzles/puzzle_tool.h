#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the puzzles tool does to whole files, apart from reading and writing them.
namespace puzzletool {

struct Problem {
    int line = 0;  // from 1; 0 for the file as a whole
    std::string what;
};

// A plain file of puzzle lines, each a FEN and its line's moves (blank space around a line
// and a carriage return before the line feed are dropped), in the stored form. Every line
// must be a legal position with legal moves (puzzle::parseLineText) that scrambles without
// a line feed; otherwise `problems` says which are not and `text` is empty.
struct Scrambled {
    std::string text;
    int lines = 0;
    std::vector<Problem> problems;
};
Scrambled scrambleFile(std::string_view plain);

// Where each position was first seen ("mate2.txt:17"), across the files checked together.
using SeenPositions = std::map<std::string, std::string, std::less<>>;

// Checks a stored file named `name`: `expectedLines` lines (any number when 0), the last
// one ended by a line feed, each with the marker and the checksum of a legal position and
// line, no position seen before in it or in the files checked before with the same `seen`.
struct Checked {
    int lines = 0;
    std::vector<Problem> problems;
};
Checked checkFile(std::string_view stored, int expectedLines, const std::string& name,
                  SeenPositions& seen);

// The set number of a file named "mate%d.txt" (in any folder), 0 for other names.
int setOfFileName(const std::string& path);

}  // namespace puzzletool
