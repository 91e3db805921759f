// Game records in the portable game notation. The writer gives the export form: the seven
// tag roster, SetUp and FEN for a game that does not begin at the standard start, moves in
// SAN, the result token, lines of at most kPgnLineWidth characters. The reader takes the
// games of a file back, checking every move against the rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chess/position.h"

namespace chess {

// Movetext is wrapped before this; a tag line is never broken, as the export form asks.
inline constexpr size_t kPgnLineWidth = 79;

struct PgnGame {
    // The seven tag roster; "?" stands for what is not known.
    std::string event = "?", site = "?", date = "????.??.??", round = "-";
    std::string white = "?", black = "?";
    std::string result = "*";  // "1-0", "0-1", "1/2-1/2" or "*"
    // Tags after the roster, in their order (the writer adds SetUp and FEN itself).
    std::vector<std::pair<std::string, std::string>> tags;
    std::string fen = START_FEN;  // where the moves begin
    std::vector<Move> moves;      // each legal after the ones before it
};

// The export text of a game, ending in a blank line. Nothing, with the reason in `error`,
// when the start position is not legal or a move is not legal where it is played.
[[nodiscard]] std::optional<std::string> writePgn(const PgnGame& game, std::string* error);

// The games of a text, each move checked by the rules. Comments, annotation glyphs,
// numeric annotations and variations are passed over. A game whose FEN is not a legal
// position, or that holds a move the rules refuse, ends the reading: `error` then says
// which game and move, and the games before it are returned.
std::vector<PgnGame> readPgn(std::string_view text, std::string* error);

// The coordinate moves of `uci`, legal in turn from `fen`; nothing, with the reason in
// `error`, when the position is not legal or a move is not legal where it stands.
[[nodiscard]] std::optional<std::vector<Move>> movesFromUci(const std::string& fen,
                                                            const std::vector<std::string>& uci,
                                                            std::string* error);

}  // namespace chess
