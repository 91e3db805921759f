/*
 * Turns the facts of a game into a PGN record and keeps such records on disk. pgnGame builds the
 * record and saveGame writes text, so the caller turns the one into the other in between and picks
 * the name, for which fileName serves. No state is held between calls.
 */
#include "game/game_record.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/paths.h"

namespace gamerecord {

namespace {

constexpr char kUserName[] = "Player";

std::string formatted(const char* format, const std::tm& when) {
    char text[32];
    // The longest format used here gives 19 characters, well inside the buffer; a text that did
    // not fit would return 0 and so an empty string.
    const size_t n = std::strftime(text, sizeof text, format, &when);
    return std::string(text, n);
}

std::string eventOf(const GameFacts& facts) {
    switch (facts.mode) {
        case 2:
            return "Puzzle " + std::to_string(facts.puzzleNo) + " of set " +
                   std::to_string(facts.puzzleSet);
        case 3:
            return "Game from an edited position";
        default:
            return "Game against the engine";
    }
}

std::string resultOf(const GameFacts& facts) {
    // The codes are the user's view, PGN's are White's: a user playing Black who wins gives "0-1".
    switch (facts.result) {
        case kDraw:
            return "1/2-1/2";
        case kUserWins:
            return facts.userWhite ? "1-0" : "0-1";
        case kUserLoses:
            return facts.userWhite ? "0-1" : "1-0";
        default:
            return "*";
    }
}

}  // namespace

std::optional<chess::PgnGame> pgnGame(const GameFacts& facts, std::string* error) {
    auto moves = chess::movesFromUci(facts.startFen, facts.moves, error);
    if (!moves) return std::nullopt;
    chess::PgnGame game;
    game.event = eventOf(facts);
    game.date = formatted("%Y.%m.%d", facts.played);
    game.white = facts.userWhite ? kUserName : facts.engineName;
    game.black = facts.userWhite ? facts.engineName : kUserName;
    game.result = resultOf(facts);
    game.fen = facts.startFen;
    game.moves = std::move(*moves);
    return game;
}

std::string fileName(const std::tm& when) { return formatted("%Y-%m-%d_%H-%M-%S", when) + ".pgn"; }

std::string gamesFolder() { return platform::paths().dataDir + "/games"; }

std::optional<std::string> saveGame(const std::string& name, const std::string& pgn,
                                    std::string* error) {
    const std::string folder = gamesFolder();
    // A folder left by an earlier save is no failure. Only the last level is made, so the data
    // folder must already exist.
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        if (error) *error = "mkdir " + folder + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const std::string path = folder + "/" + name;
    if (!platform::writeFileAtomically(path, pgn, error)) return std::nullopt;
    return path;
}

}  // namespace gamerecord
