/*
 * Reads and writes the preferences through one shared store, pairing each key with its default.
 * Numbers with a fixed range are clamped on both reading and writing, strength goes through the
 * level table, and texts pass through as they are. Puzzle values use keys built from the puzzle
 * and set numbers. Changes stay in the store until a flush writes them out.
 */
#include "app/prefs.h"

#include <algorithm>
#include <cmath>

#include "app/keys.h"
#include "app/strength.h"
#include "platform/log.h"
#include "platform/preferences.h"

using platform::Preferences;

namespace prefs {

namespace {

Preferences& store() { return Preferences::shared(); }

// The corrected value is returned but not stored, so a bad entry is logged again at each read. A
// board number of 12 with range 1 to 8 reads as 8.
int ranged(const char* key, int def, int lo, int hi) {
    int v = store().getInteger(key, def);
    if (v >= lo && v <= hi) return v;
    int nearest = std::clamp(v, lo, hi);
    platform::log("%s %d out of %d..%d, read as %d", key, v, lo, hi, nearest);
    return nearest;
}

}  // namespace

// Languages count from 0, so the highest valid number is one below the count.
int language() { return ranged(kLanguage, 1, 0, kLanguages - 1); }
void setLanguage(int language) {
    store().setInteger(kLanguage, std::clamp(language, 0, kLanguages - 1));
}
bool sound() { return store().getBool(kSound, true); }
void setSound(bool on) { store().setBool(kSound, on); }
bool music() { return store().getBool(kMusic, true); }
void setMusic(bool on) { store().setBool(kMusic, on); }
bool tips() { return store().getBool(kTips, true); }
void setTips(bool on) { store().setBool(kTips, on); }

// A plain range check would not do, since valid values have gaps: depths 3 to 15, then ratings 600
// to 2000 in steps of 200. A stored 700 reads as 800, and 100 reads as 15.
int strength() {
    const int v = store().getInteger(kDifficulty, strength::Level::kMostDepth);
    const int level = strength::levelOf(v).stored;
    if (level != v) platform::log("%s %d is no strength, read as %d", kDifficulty, v, level);
    return level;
}
// Stores the level's own value, so what is written here later reads back without a log line.
void setStrength(int stored) { store().setInteger(kDifficulty, strength::levelOf(stored).stored); }
int boardStyle() { return ranged(kBoard, 3, 1, kBoardStyles); }
void setBoardStyle(int set) { store().setInteger(kBoard, std::clamp(set, 1, kBoardStyles)); }
int pieceStyle() { return ranged(kChess, 1, 1, kPieceStyles); }
void setPieceStyle(int set) { store().setInteger(kChess, std::clamp(set, 1, kPieceStyles)); }

std::string savedGame() { return store().getString(kSave, kStartFen); }
void setSavedGame(const std::string& fen) { store().setString(kSave, fen); }
std::string savedMoveList() { return store().getString(kShowSave, ""); }
void setSavedMoveList(const std::string& text) { store().setString(kShowSave, text); }
std::string savedMoves() { return store().getString(kSaveMoves, ""); }
void setSavedMoves(const std::string& text) { store().setString(kSaveMoves, text); }
int whiteTime() { return ranged(kWhiteTime, 0, 0, kMaxClockSeconds); }
void setWhiteTime(int seconds) {
    store().setInteger(kWhiteTime, std::clamp(seconds, 0, kMaxClockSeconds));
}
int blackTime() { return ranged(kBlackTime, 0, 0, kMaxClockSeconds); }
void setBlackTime(int seconds) {
    store().setInteger(kBlackTime, std::clamp(seconds, 0, kMaxClockSeconds));
}
int startColor() { return store().getInteger(kStartColor, 0); }
void setStartColor(int choice) { store().setInteger(kStartColor, choice); }
std::string savedEdit() { return store().getString(kEditSave, kStartFen); }
void setSavedEdit(const std::string& fen) { store().setString(kEditSave, fen); }

// The fallback is returned only when no count is stored, and it is not saved.
int puzzleCount(int set, int fallback) { return store().getInteger(mateCount(set), fallback); }
void setPuzzleCount(int set, int count) { store().setInteger(mateCount(set), count); }
int puzzlesDone(int set) { return store().getInteger(mateDone(set), 0); }
void setPuzzlesDone(int set, int count) { store().setInteger(mateDone(set), count); }
// Puzzle comes before set here and in the key builder; both are ints, so swapped arguments would
// compile and address another puzzle.
bool puzzleFinished(int puzzle, int set) { return store().getBool(puzzleDone(puzzle, set), false); }
void setPuzzleFinished(int puzzle, int set, bool finished) {
    store().setBool(puzzleDone(puzzle, set), finished);
}
bool puzzleRetried(int puzzle, int set) { return store().getBool(puzzleRetry(puzzle, set), false); }
void setPuzzleRetried(int puzzle, int set, bool retried) {
    store().setBool(puzzleRetry(puzzle, set), retried);
}
// Infinity or NaN would spoil any scroll arithmetic done with it, so both read as 0. The key is
// kept in a local because the log line needs it too.
float chooserOffset(int set) {
    const std::string key = mateOffset(set);
    float offset = store().getFloat(key, 0);
    if (std::isfinite(offset)) return offset;
    platform::log("%s %f is no offset, read as none", key.c_str(), offset);
    return 0;
}
void setChooserOffset(int set, float offset) { store().setFloat(mateOffset(set), offset); }

// Covers every pending change in the shared store, including those made by other screens.
bool flush() { return store().flush(); }

}  // namespace prefs
