/*
 * Reads puzzle lines and judges moves by playing them through the chess rules. readPuzzle picks
 * the stored line, readStoredLine unscrambles it and checks its frame, and parseLineText plays the
 * moves one after another, so each is tested in the position where it occurs. lineText and
 * storedFormOf lead back to the file's form. isRightMove replays a parsed line up to the asked ply
 * and keeps no board between calls.
 */
#include "puzzles/puzzle_line.h"

#include <sstream>

#include "chess/movegen.h"
#include "chess/position.h"
#include "puzzles/puzzle_file.h"

namespace puzzle {

namespace {

// A puzzle line holds a mate of at most a few hundred plies; a longer one is no puzzle.
constexpr size_t kMaxSteps = 400;
// Counts the moves besides the main one, so a step may hold 65 words in all.
constexpr size_t kMaxAlternatives = 64;

// `why` may be null when the caller does not want the reason.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Runs of spaces give no empty words. The views point into `text`, which has to outlive them.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// A word of the file as a message may quote it: cut short, and nothing but visible ASCII.
std::string quoted(std::string_view word) {
    std::string out(word.substr(0, 8));
    for (char& c : out)
        if (c < '!' || c > '~') c = '?';
    return out;
}

bool isNumber(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// Leaves out the move counters, so two FENs that differ only there compare equal. A field that is
// absent comes out empty.
std::string firstFourFields(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, passant;
    in >> placement >> side >> castling >> passant;
    return placement + " " + side + " " + castling + " " + passant;
}

// The move is taken back before returning, so the caller's position is unchanged. No legal reply
// without check is stalemate and does not count.
bool matesAtOnce(chess::Position& pos, chess::Move m) {
    pos.makeMove(m);
    chess::MoveList replies;
    chess::generateLegal<chess::GEN_ALL>(pos, replies);
    bool mate = replies.size == 0 && pos.inCheck();
    pos.unmakeMove(m);
    return mate;
}

// The position after the first `plies` steps; none when the rules refuse the position or a
// step (a line parseLineText did not read).
std::optional<chess::Position> positionAt(const Line& line, size_t plies) {
    chess::Position pos;
    if (!pos.setFen(line.fen)) return std::nullopt;
    // steps is indexed unchecked, so `plies` must not exceed its size; isRightMove makes sure of
    // that before calling.
    for (size_t i = 0; i < plies; ++i) {
        const chess::Move m = pos.parseMove(line.steps[i].move);
        if (m == chess::MOVE_NONE) return std::nullopt;
        pos.makeMove(m);
    }
    return pos;
}

}  // namespace

// An accepted position gives empty text. A FEN that the library takes but writes back differently
// is refused too, because the board played on would not be the one in the file.
std::string whyNotLegal(const std::string& fen) {
    chess::Position position;
    std::string error;
    if (!position.setFen(fen, &error)) return error;
    std::string kept = firstFourFields(position.fen());
    if (firstFourFields(fen) != kept) return "the rules library reads it as " + kept;
    return {};
}

// A step with move d1d8 and the alternative e2e8 is written as " d1d8/e2e8", the form
// parseLineText splits again.
std::string lineText(const Line& line) {
    std::string out = line.fen;
    for (const Step& step : line.steps) {
        out += ' ' + step.move;
        for (const std::string& other : step.alsoRight) out += '/' + other;
    }
    return out;
}

// The counters are optional: in "... w - - 0 1 d1d8" the FEN takes six words, while in "... w - -
// d1d8" the fifth word is no number, so the FEN ends after four and d1d8 is the first move.
std::optional<Line> parseLineText(std::string_view text, std::string* why) {
    std::vector<std::string_view> fields = words(text);
    // The FEN's placement, side, castling and en passant, then its move counters if given.
    size_t fenFields = std::min<size_t>(fields.size(), 4);
    while (fenFields < fields.size() && fenFields < 6 && isNumber(fields[fenFields])) ++fenFields;
    Line line;
    for (size_t i = 0; i < fenFields; ++i) {
        if (i) line.fen += ' ';
        line.fen += fields[i];
    }
    if (std::string bad = whyNotLegal(line.fen); !bad.empty()) {
        fail(why, "not a legal position (" + bad + ")");
        return std::nullopt;
    }
    if (fields.size() - fenFields > kMaxSteps) {
        fail(why, "a line of more than " + std::to_string(kMaxSteps) + " moves");
        return std::nullopt;
    }
    chess::Position pos;
    if (!pos.setFen(line.fen)) return std::nullopt;  // whyNotLegal has said why
    // The solver is the side to move at the start, so only steps 0, 2, 4 and so on may list
    // alternatives.
    const chess::Color solver = pos.sideToMove();
    for (size_t i = fenFields; i < fields.size(); ++i) {
        const size_t ply = i - fenFields;
        std::vector<std::string_view> moves;
        for (size_t start = 0;;) {
            size_t slash = fields[i].find('/', start);
            // For the last part slash is npos, and the huge length makes substr take the rest of
            // the word.
            moves.push_back(fields[i].substr(start, slash - start));
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        if (moves.size() > 1 && pos.sideToMove() != solver) {
            fail(why, "move " + std::to_string(ply + 1) + ": a defence with alternatives");
            return std::nullopt;
        }
        if (moves.size() > kMaxAlternatives + 1) {
            fail(why, "move " + std::to_string(ply + 1) + ": too many alternatives");
            return std::nullopt;
        }
        Step step;
        // Every word is tested in the same position, before any is played. The first becomes the
        // main move, the others its alternatives.
        for (std::string_view word : moves) {
            if (pos.parseMove(std::string(word)) == chess::MOVE_NONE) {
                fail(why, "move " + std::to_string(ply + 1) + " (" + quoted(word) +
                              ") is not legal there");
                return std::nullopt;
            }
            if (step.move.empty())
                step.move = word;
            else
                step.alsoRight.emplace_back(word);
        }
        // Only the main move is played on, so the steps that follow answer it and not an
        // alternative.
        pos.makeMove(pos.parseMove(step.move));
        line.steps.push_back(std::move(step));
    }
    chess::MoveList replies;
    chess::generateLegal<chess::GEN_ALL>(pos, replies);
    // A position without moves is never marked as mating, even if it is already checkmate.
    line.mates = !line.steps.empty() && replies.size == 0 && pos.inCheck();
    return line;
}

// The frame is checked before the chess content, so a damaged line is reported as such and not as
// an illegal position.
std::optional<Line> readStoredLine(std::string_view stored, std::string* why) {
    std::string plain = scramble(stored);
    if (!hasValidFrame(plain)) {
        fail(why, "marker or checksum wrong");
        return std::nullopt;
    }
    return parseLineText(bodyOf(plain), why);
}

std::optional<Line> readPuzzle(std::string_view fileText, int n, std::string* why) {
    std::optional<std::string_view> stored = storedLine(fileText, n);
    if (!stored) {
        fail(why, "no line " + std::to_string(n) + " (the file holds " +
                      std::to_string(lineCount(fileText)) + ")");
        return std::nullopt;
    }
    return readStoredLine(*stored, why);
}

std::optional<std::string> storedFormOf(const Line& line) {
    return scrambleLine(plainLine(lineText(line)));
}

// Plies count from 0. Odd ones are the defender's and are never right here, nor is a ply past the
// end of the line.
bool isRightMove(const Line& line, size_t ply, std::string_view move) {
    if (ply >= line.steps.size() || ply % 2) return false;
    std::optional<chess::Position> at = positionAt(line, ply);
    if (!at) return false;
    chess::Position& pos = *at;
    const chess::Move m = pos.parseMove(std::string(move));
    if (m == chess::MOVE_NONE) return false;
    const Step& step = line.steps[ply];
    // Moves are compared as the rules parsed them, not as text.
    if (m == pos.parseMove(step.move)) return true;
    for (const std::string& other : step.alsoRight)
        if (m == pos.parseMove(other)) return true;
    // In a line that ends in mate, a move that mates on the spot is accepted even when the file
    // does not list it.
    return line.mates && matesAtOnce(pos, m);
}

}  // namespace puzzle
