// The position files the match tool reads: opening files and test suites, one FEN or EPD
// line each.
#pragma once

#include <string>
#include <vector>

namespace match {

struct FileLine {
    int number;  // from 1, counting every line of the file
    std::string text;
};

// The lines of a file without trailing spaces and carriage returns, leaving out empty lines
// and comment lines ('#'); none when the file cannot be read.
std::vector<FileLine> readLines(const std::string& path);

// The position part of an EPD or FEN line, with move counters ("0 1" when it has none).
std::string fenOf(const std::string& line);

// The positions of an opening file. A line the rules refuse gives false with error naming
// the file, the line and why, and no openings; a file without lines gives none.
[[nodiscard]] bool readOpenings(const std::string& path, std::vector<std::string>& fens,
                                std::string& error);

}  // namespace match
