/*
 * Builds preference keys and text-table names by printing numbers into fixed patterns, and lists
 * the text keys the screens look up. The preference functions give the same name for the same
 * numbers, so a value is found again only while its pattern stays unchanged. The key list is put
 * together on first use and then shared.
 */
#include "app/keys.h"

#include <cstdio>

namespace {
// A pattern with one %d leaves b unused, which printf permits. The longest pattern,
// "no%dmate%dretry", needs at most 33 characters with two full-width ints, so 64 bytes hold it.
std::string format(const char* fmt, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}
}  // namespace

namespace prefs {
std::string mateCount(int set) { return format("mate%d", set); }
std::string mateDone(int set) { return format("mate%ddone", set); }
// The word between the numbers keeps pairs apart: puzzle 1 of set 12 gives "no1mate12", puzzle 11
// of set 2 gives "no11mate2".
std::string puzzleDone(int puzzle, int set) { return format("no%dmate%d", puzzle, set); }
std::string puzzleRetry(int puzzle, int set) { return format("no%dmate%dretry", puzzle, set); }
std::string mateOffset(int set) { return format("mate%doffset", set); }
}  // namespace prefs

namespace texts {
std::string tableName(int language) { return format("string_0%d.xml", language); }

const std::vector<std::string>& allKeys() {
    // The lambda runs once, at the first call; later calls return a reference to the same vector.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 1; i <= 5; ++i) k.push_back(format("maintitle%d", i));
        for (int i = 1; i <= 8; ++i) k.push_back(format("gametitle%d", i));
        // Only titles 2 to 7 have an intro key, so this range is narrower than the one above.
        for (int i = 2; i <= 7; ++i) k.push_back(format("gametitle%d_intro", i));
        for (int i = 1; i <= 7; ++i) {
            k.push_back(format("messtitle%d", i));
            k.push_back(format("messtitle%d_intro", i));
        }
        for (int i = 1; i <= 10; ++i) {
            k.push_back(format("tactics%d", i));
            k.push_back(format("tactics%d_intro", i));
        }
        for (const char* s :
             {"white",     "black",        "moves",          "check",          "wthink",
              "bthink",    "tip_thinking", "puzzle_missing", "choosecolor",    "win",
              "lose",      "draw",         "next",           "restart",        "back",
              "init",      "clear",        "start",          "side_to_move",   "whiteM",
              "blackM",    "castling",     "passant",        "whiteP",         "blackP",
              "b_noking",  "w_noking",     "b_toomanypiece", "w_toomanypiece", "b_incheck",
              "w_incheck", "differ",       "board",          "piece",          "voice",
              "music",     "tips",         "language",       "info",           "devinfo",
              "none",      "pawn_edge",    "beginner",       "casual",         "club",
              "strong",    "expert",       "master",         "depth"})
            k.push_back(s);
        // A puzzle's verdicts on the game screen.
        for (const char* s : {"puzzle_correct", "puzzle_wrong", "puzzle_retry", "puzzle_solution",
                              "puzzle_shown", "puzzle_playon"})
            k.push_back(s);
        // "+" asking before it ends a game.
        for (const char* s : {"newgame_ask", "newgame_yes", "newgame_no"}) k.push_back(s);
        return k;
    }();
    return keys;
}
}  // namespace texts
