#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the puzzles tool does to whole files, apart from reading and writing them.
namespace puzzletool {

// Why a FEN is no legal position, or empty when it is one.
using PositionCheck = std::function<std::string(const std::string& fen)>;

struct Problem {
    int line = 0;  // from 1; 0 for the file as a whole
    std::string what;
};

// A plain file of FEN lines (blank space around each FEN and a carriage return before
// the line feed are dropped) in the stored form. Every line must be a legal position
// whose line scrambles without a line feed; otherwise `problems` says which are not and
// `text` is empty.
struct Scrambled {
    std::string text;
    int lines = 0;
    std::vector<Problem> problems;
};
Scrambled scrambleFile(std::string_view plain, const PositionCheck& legal);

// Where each position was first seen ("mate2.txt:17"), across the files checked together.
using SeenPositions = std::map<std::string, std::string, std::less<>>;

// Checks a stored file named `name`: `expectedLines` lines (any number when 0), the last
// one ended by a line feed, each with the marker and the checksum of a legal position, no
// position seen before in it or in the files checked before with the same `seen`.
struct Checked {
    int lines = 0;
    std::vector<Problem> problems;
};
Checked checkFile(std::string_view stored, int expectedLines, const PositionCheck& legal,
                  const std::string& name, SeenPositions& seen);

// The FEN of a stored line; nothing when its marker or checksum is wrong.
std::optional<std::string> fenOfStoredLine(std::string_view line);

// The set number of a file named "mate%d.txt" (in any folder), 0 for other names.
int setOfFileName(const std::string& path);

}  // namespace puzzletool
