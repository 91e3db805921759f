#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The puzzle file format. A file holds one puzzle a line, each line ended by a line
// feed; line n is puzzle n. A line is stored scrambled byte by byte as (K - b) mod 256,
// a map that is its own inverse; the line feeds stay as they are, so no scrambled byte
// may be a line feed. Unscrambled, a line is a marker byte, its body (the position as FEN,
// then the puzzle's line: see puzzle_line.h) and a checksum of the body in two lower-case
// hex digits.
namespace puzzle {

inline constexpr std::uint8_t kKey = 0xB5;
inline constexpr char kMarker = '@';

// Whether no byte a plain line can hold (FEN, marker, hex digits) scrambles to a line
// feed under `key`.
constexpr bool isUsableKey(std::uint8_t key) {
    constexpr std::string_view kAlphabet =
        "@/ -0123456789abcdefghkmnpqrwKQRBNP";  // marker, FEN, moves and checksum digits
    for (char c : kAlphabet)
        if (static_cast<std::uint8_t>(key - static_cast<std::uint8_t>(c)) == '\n') return false;
    return true;
}
static_assert(isUsableKey(kKey), "a puzzle line would scramble to a line feed");

// The line in the other form; the same step scrambles and unscrambles.
std::string scramble(std::string_view line, std::uint8_t key = kKey);
// The stored form of a plain line; nothing when one of its bytes would scramble to a
// line feed (or is one).
[[nodiscard]] std::optional<std::string> scrambleLine(std::string_view plain,
                                                      std::uint8_t key = kKey);

// The plain line of a body: marker, body, checksum.
std::string plainLine(std::string_view body);
// Whether a plain line has the marker and the checksum of its body.
[[nodiscard]] bool hasValidFrame(std::string_view plain);
// The body of a plain line: without its first byte and its last two; empty for a line of
// fewer than three bytes.
std::string bodyOf(std::string_view plain);

// The stored bytes of line n (from 1) of a file's text, without its line feed; nothing
// when fewer than n lines end in a line feed. Bytes after the last line feed are no line.
[[nodiscard]] std::optional<std::string_view> storedLine(std::string_view text, int n);
// Calls fn(n, stored bytes) for every line ended by a line feed, n from 1.
template <class F>
void forEachStoredLine(std::string_view text, F fn) {
    int n = 0;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos;
         start = end + 1)
        fn(++n, text.substr(start, end - start));
}
// How many lines the text holds: its line feeds.
int lineCount(std::string_view text);

}  // namespace puzzle
