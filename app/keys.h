#pragma once

#include <string>
#include <vector>

#include "chess/types.h"

// The one index of what outlives a screen: preference keys (with the type each holds)
// and the keys of the text tables. Screens read and write preferences through the typed
// functions of app/prefs.h, which hold each key's one default.

// The default of the stored games: the start position.
inline constexpr const char* kStartFen = chess::START_FEN;

namespace prefs {
inline constexpr char kLanguage[] = "language";    // int: 0 "EN", 1 "CH"
inline constexpr char kSound[] = "Sound";          // bool: effects on
inline constexpr char kMusic[] = "Music";          // bool: background music on
inline constexpr char kTips[] = "tips";            // bool: target markers
inline constexpr char kDifficulty[] = "diffcult";  // int: rating 600..2000 or depth 3..15
inline constexpr char kBoard[] = "board";          // int: board set 1..8
inline constexpr char kChess[] = "chess";          // int: piece set 1..6
inline constexpr char kSave[] = "save";            // text: FEN of the game in progress
inline constexpr char kShowSave[] = "showsave";    // text: its move list
inline constexpr char kSaveMoves[] = "savemoves";  // text: its coordinate moves from the start
inline constexpr char kWhiteTime[] = "wtime";      // int: seconds used by white
inline constexpr char kBlackTime[] = "btime";      // int: seconds used by black
inline constexpr char kStartColor[] =
    "startcolor";                                // int: 0 resume, 1 new as black, 2 new as white
inline constexpr char kEditSave[] = "editsave";  // text: FEN of the board editor

std::string mateCount(int set);                // int "mate%d": puzzles in the set
std::string mateDone(int set);                 // int "mate%ddone": results counted
std::string puzzleDone(int puzzle, int set);   // bool "no%dmate%d": puzzle finished
std::string puzzleRetry(int puzzle, int set);  // bool "no%dmate%dretry": solved after a miss
std::string mateOffset(int set);               // float "mate%doffset": chooser scroll offset
}  // namespace prefs

namespace texts {
// "string_0%d.xml" for a language number.
std::string tableName(int language);
// Every key the screens look up, for checking the tables.
const std::vector<std::string>& allKeys();
}  // namespace texts
