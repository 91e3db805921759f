/*
 * Turns a text file of positions into FEN strings with all six fields. Lines are trimmed and
 * filtered but keep their number in the file, then completed with move counters and checked by
 * setting them up on a board, so an error can name the exact line.
 */
#include "tools/match/openings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "chess/position.h"

namespace match {

std::vector<FileLine> readLines(const std::string& path) {
    std::vector<FileLine> out;
    std::ifstream in(path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') out.push_back({number, line});
    }
    return out;
}

std::string fenOf(const std::string& line) {
    std::istringstream in(line);
    std::string f[6], fen;
    for (int i = 0; i < 4; ++i) in >> f[i];
    fen = f[0] + " " + f[1] + " " + f[2] + " " + f[3];
    std::string half, full;
    auto isNumber = [](const std::string& s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    // Both counters must be plain digits: in an EPD line the next words are operations such as "bm
    // e4;", and those give "0 1".
    if (in >> half >> full && isNumber(half) && isNumber(full))
        return fen + " " + half + " " + full;
    return fen + " 0 1";
}

bool readOpenings(const std::string& path, std::vector<std::string>& fens, std::string& error) {
    std::vector<std::string> read;
    for (const FileLine& line : readLines(path)) {
        std::string fen = fenOf(line.text), why;
        if (chess::Position pos; !pos.setFen(fen, &why)) {
            error = path + " line " + std::to_string(line.number) + ": " + why + ": " + line.text;
            return false;
        }
        read.push_back(std::move(fen));
    }
    // Handed over only when every line has passed, so a failure leaves the caller's list as it
    // was.
    fens = std::move(read);
    return true;
}

}  // namespace match
