/*
 * Converts puzzle lines between their plain and stored forms and finds lines in a file's text. For
 * writing, plainLine frames a body and scrambleLine scrambles it; for reading, the order is
 * storedLine, scramble, hasValidFrame, bodyOf. bodyOf cuts by position alone, so the frame has to
 * be checked before it.
 */
#include "puzzles/puzzle_file.h"

#include <algorithm>
#include <cstdio>

namespace puzzle {

namespace {
// CRC-8, polynomial x^8 + x^2 + x + 1.
std::uint8_t crc8(std::string_view bytes) {
    std::uint8_t crc = 0;
    for (char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int i = 0; i < 8; ++i)
            crc = static_cast<std::uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::string checksum(std::string_view body) {
    // Room for two digits and the terminating zero, which the returned string leaves out.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", crc8(body));
    return {digits, 2};
}
}  // namespace

// With the key 0xB5, '@' (0x40) becomes 0x75, and 0xB5 - 0x75 gives 0x40 back.
std::string scramble(std::string_view line, std::uint8_t key) {
    std::string out(line);
    for (char& c : out)
        c = static_cast<char>(static_cast<std::uint8_t>(key - static_cast<std::uint8_t>(c)));
    return out;
}

std::optional<std::string> scrambleLine(std::string_view plain, std::uint8_t key) {
    std::string out = scramble(plain, key);
    if (plain.find('\n') != std::string_view::npos || out.find('\n') != std::string::npos)
        return std::nullopt;
    return out;
}

std::string plainLine(std::string_view body) {
    return kMarker + std::string(body) + checksum(body);
}

bool hasValidFrame(std::string_view plain) {
    // The size test comes first because size() - 3 would wrap around on a shorter line.
    return plain.size() >= 3 && plain.front() == kMarker &&
           plain.substr(plain.size() - 2) == checksum(plain.substr(1, plain.size() - 3));
}

std::string bodyOf(std::string_view plain) {
    if (plain.size() < 3) return {};
    return std::string(plain.substr(1, plain.size() - 3));
}

// The result is a view into `text` and must not outlive it.
std::optional<std::string_view> storedLine(std::string_view text, int n) {
    if (n < 1) return std::nullopt;
    size_t start = 0;
    for (int line = 1;; ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return std::nullopt;
        if (line == n) return text.substr(start, end - start);
        start = end + 1;
    }
}

int lineCount(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace puzzle
