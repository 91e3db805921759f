#include "game/notation.h"

#include <cctype>

namespace game {

std::string moveRecord(const MoveEffect& e, bool check) {
    std::string record;
    record += e.moved;
    record += squareName(e.from);
    record += squareName(e.to);
    record += e.captured ? e.captured : ' ';
    record += e.mark;
    record += check ? '+' : ' ';
    return record;
}

std::string shortAlgebraic(const std::string& record) {
    if (record.size() < 8) return {};
    const char piece = record[0], captured = record[5], mark = record[6];
    std::string text = record.substr(3, 2);
    if (captured != ' ') text = "x" + text;
    if (piece == 'P' || piece == 'p') {
        const bool enPassant = mark == 'g' || mark == 'G';
        if (captured != ' ' || enPassant) {
            if (text[0] != 'x') text = "x" + text;
            text = record[1] + text;
        }
        if (mark != ' ' && !enPassant) {
            text += '=';
            text += static_cast<char>(std::toupper(static_cast<unsigned char>(mark)));
        }
    } else {
        text = static_cast<char>(std::toupper(static_cast<unsigned char>(piece))) + text;
    }
    const int filesMoved = record[3] - record[1];
    if ((text == "Kg1" || text == "Kg8") && filesMoved == 2) return "0-0";
    if ((text == "Kc1" || text == "Kc8") && filesMoved == -2) return "0-0-0";
    if (record[7] == '+') text += '+';
    return text;
}

std::string moveListEntry(const std::string& record, bool whiteMoved, int moveNumber) {
    std::string entry = " ";
    if (whiteMoved) entry += std::to_string(moveNumber) + ".";
    return entry + shortAlgebraic(record);
}

std::string moveListTail(const std::string& text) {
    if (text.size() <= kMoveListCap) return text;
    const size_t from = text.find(' ', text.size() - kMoveListCap);
    return from == std::string::npos ? std::string() : text.substr(from);
}

std::string moveListText(const std::string& prefix, const std::vector<std::string>& records) {
    std::string text = prefix;
    for (size_t n = 1; n <= records.size(); ++n)
        text += moveListEntry(records[n - 1], n % 2 == 1, static_cast<int>(n / 2 + 1));
    return text;
}

}  // namespace game
