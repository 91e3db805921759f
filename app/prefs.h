#pragma once

#include <string>

// Typed access to every preference of the index in app/keys.h, each with its one default,
// through the app's shared store. Setters do not flush: each writer decides when its
// change must be durable and calls flush().
namespace prefs {

// Ranges of the settings screen's controls. A stored value outside its range (an old or
// edited file) reads as the nearest value inside, with a log line; setters clamp too.
inline constexpr int kBoardStyles = 8;  // board sets 1..8
inline constexpr int kPieceStyles = 6;  // piece sets 1..6
inline constexpr int kLanguages = 2;    // languages 0..1
// A clock stops here (just short of a hundred hours) rather than overflow.
inline constexpr int kMaxClockSeconds = 100 * 3600 - 1;

int language();  // 1 "CH", 0 "EN"; default 1
void setLanguage(int language);
bool sound();  // effects on; default true
void setSound(bool on);
bool music();  // background music on; default true
void setMusic(bool on);
bool tips();  // target markers when a piece is picked up; default true
void setTips(bool on);
// The engine's strength (app/strength.h): a rated level's rating or a full-strength depth;
// default full strength at depth 15. A stored value that is no level reads as the nearest.
int strength();
void setStrength(int stored);
int boardStyle();  // board image set; default 3
void setBoardStyle(int set);
int pieceStyle();  // piece image set; default 1
void setPieceStyle(int set);

std::string savedGame();  // FEN of the game in progress; default the start position
void setSavedGame(const std::string& fen);
std::string savedMoveList();  // its move-list text; default empty
void setSavedMoveList(const std::string& text);
// Its coordinate moves from the start position, one space between; default empty.
std::string savedMoves();
void setSavedMoves(const std::string& text);
int whiteTime();  // seconds used by white, 0..kMaxClockSeconds; default 0
void setWhiteTime(int seconds);
int blackTime();  // seconds used by black, 0..kMaxClockSeconds; default 0
void setBlackTime(int seconds);
// 0 resume the stored game, 1 new game as black, 2 new game as white; default 0.
int startColor();
void setStartColor(int choice);
std::string savedEdit();  // FEN of the board editor; default the start position
void setSavedEdit(const std::string& fen);

// Puzzles in a set. The category screens store it before anything else reads it; a
// reader that runs first passes the count it assumes.
int puzzleCount(int set, int fallback = 0);
void setPuzzleCount(int set, int count);
int puzzlesDone(int set);  // results counted in the set; default 0
void setPuzzlesDone(int set, int count);
bool puzzleFinished(int puzzle, int set);  // solved; default false
void setPuzzleFinished(int puzzle, int set, bool finished);
bool puzzleRetried(int puzzle, int set);  // solved only after a wrong try; default false
void setPuzzleRetried(int puzzle, int set, bool retried);
// The chooser's scroll offset; 0 means none stored, and so does a value that is no
// finite number (logged).
float chooserOffset(int set);
void setChooserOffset(int set, float offset);

// Makes every change so far durable; false (with a log line) when the file could not be
// written.
bool flush();

}  // namespace prefs
