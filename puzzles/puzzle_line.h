#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A puzzle as its file line holds it: the position and its proven line. The text between a
// line's marker and checksum is the FEN, then the line's moves in coordinate form, one a
// ply, each after a space ("... w - - 0 1 d1d8 f8d8 e1d8"). A solver's move of a mating
// line may name after slashes the other moves that mate as fast there ("h5h7/h5g6"). A line
// of the older form holds the FEN alone. The FEN's own fields come first, so a reader that
// takes the FEN's leading fields and ignores the rest reads the position.
namespace puzzle {

struct Step {
    std::string move;                    // the line's move, "e7e8q"
    std::vector<std::string> alsoRight;  // a solver's other moves that mate as fast
};

struct Line {
    std::string fen;
    std::vector<Step> steps;  // from the position: the solver's moves at even places
    bool mates = false;       // the line ends in checkmate: a mate puzzle
};

// The text between marker and checksum; the steps as given, unchecked.
std::string lineText(const Line& line);

// The line of that text, its position and every move checked by the rules of chess: the
// FEN legal and read back as written, each move (and each alternative, a solver's only)
// legal where it stands. Nothing, with why, when one is not.
std::optional<Line> parseLineText(std::string_view text, std::string* why = nullptr);

// Puzzle n (from 1) of a file's stored text: the frame and then parseLineText.
std::optional<Line> readPuzzle(std::string_view fileText, int n, std::string* why = nullptr);
// The same for one stored (scrambled) line.
std::optional<Line> readStoredLine(std::string_view stored, std::string* why = nullptr);

// The stored form of a line; nothing when it would not store (see scrambleLine).
std::optional<std::string> storedFormOf(const Line& line);

// Whether the solver's move at place `ply` (even) is right: the line's move, one of its
// alternatives, or in a mate puzzle any move that mates at once. False past the line, at a
// defence's place and for a move that is not legal there. After a move other than the
// line's, the line's later moves no longer apply: what is left is a mate as fast as the
// line's, with no defence stored for it.
bool isRightMove(const Line& line, size_t ply, std::string_view move);

// Why a FEN is no position a puzzle may start from (empty when it is one): the rules of
// chess refuse it, or read it back otherwise than written.
std::string whyNotLegal(const std::string& fen);

}  // namespace puzzle
