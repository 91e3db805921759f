#pragma once

// A set's progress as the preferences keep it: a done mark per puzzle ("no%dmate%d"), the
// mark of one solved only after a wrong try ("no%dmate%dretry"), and the set's count of
// marked puzzles ("mate%ddone"). Marking writes the mark and the count and flushes once, so
// a kill never leaves a mark uncounted. The count read is held to what it can mean: never
// below the marks stored, never above the set's puzzles.
namespace puzzle {

// Marks puzzle `puzzle` of `set` done and counts it, then flushes. A puzzle already marked
// is not counted again, and one outside the set is neither marked nor counted (logged).
// True when the mark is new. Solved only after a wrong try, a new mark says so
// ("no%dmate%dretry"); solved again at the first try, a puzzle loses that word.
bool markDone(int puzzle, int set, bool afterAWrongTry = false);

// A wrong try at a puzzle not yet marked, flushed at once: whenever it is solved, in this
// game or a later one, it carries the mark of a wrong try. A puzzle already marked keeps
// its mark.
void markMissed(int puzzle, int set);

// Whether puzzle `puzzle` of `set` carries its done mark, and whether it was solved only
// after a wrong try.
bool isDone(int puzzle, int set);
bool isRetried(int puzzle, int set);

// The set's count: the stored one (default 0) held to 0..the set's puzzles and raised to
// the marks stored, with a log line when it had to be.
int doneCount(int set);

}  // namespace puzzle
