#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "chess/pgn.h"

// A game of the game screen as a record other programs read: its PGN with the tags of its
// mode and players, and the file that keeps it in the data folder's "games" folder, one
// file a game.
namespace gamerecord {

// The game screen's result codes, and a game still going on.
inline constexpr int kDraw = 0, kUserWins = 1, kUserLoses = 2, kUnfinished = -1;

struct GameFacts {
    int mode = 1;  // 1 against the engine, 2 a puzzle, 3 an edited position
    int puzzleNo = 0, puzzleSet = 0;
    std::string startFen = chess::START_FEN;
    std::vector<std::string> moves;  // coordinate moves from startFen
    bool userWhite = true;
    std::string engineName;  // with its level, as the player's name
    int result = kUnfinished;
    std::tm played{};  // local time
};

// The record of a game; nothing, with the reason in `error`, when the rules refuse its
// start position or one of its moves.
[[nodiscard]] std::optional<chess::PgnGame> pgnGame(const GameFacts& facts, std::string* error);

// "2026-12-29_20-15-21.pgn" for the local time `when`.
std::string fileName(const std::tm& when);

// The folder of the records: "games" in the data folder.
std::string gamesFolder();

// Writes `pgn` under `name` in gamesFolder(), made when missing, as the preferences are
// written: a crash leaves the old file or the new one. The full path, or nothing with the
// reason in `error`.
[[nodiscard]] std::optional<std::string> saveGame(const std::string& name, const std::string& pgn,
                                                  std::string* error);

}  // namespace gamerecord
