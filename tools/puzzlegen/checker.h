// Checks of finished puzzle sets by the rules alone, with no engine: counts, legal
// positions and lines, no position twice, the mate sets' lines mating in their length, set 1
// a single mate in one, both sides to move; then no near-copies and no plain recaptures.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace puzzlegen {

struct SetLines {
    int set = 0;
    // Line n holds puzzle n as the text between its marker and checksum (puzzle_line.h);
    // empty for a line whose frame is damaged.
    std::vector<std::string> lines;
};

// Every fault found, one line each ("set 2, puzzle 17: ..."); empty when all is well.
// expectedCounts gives each set's count; a set listed there but missing counts as empty.
std::vector<std::string> checkSets(const std::vector<SetLines>& sets,
                                   const std::map<int, int>& expectedCounts);

// Why a FEN is no position a puzzle may start from, or empty when it is one: a legal
// position as the puzzle files take it, with a move to play.
std::string whyNotPuzzlePosition(const std::string& fen);

// What a player would hold against finished sets, by the rules alone: pairs of puzzles near
// each other (near_copies.h), across the sets and within one; tactics whose key is a plain
// recapture; and each set's median material lead of the solver before its key. The generator
// accepts neither near-copies nor plain recaptures, and its writer refuses sets that hold any.
struct SetTaste {
    int puzzles = 0, nearCopies = 0;  // puzzles with a near-copy anywhere
    int pairsWithin = 0;              // pairs of near-copies inside the set
    int recaptures = 0, medianLead = 0;
};
struct Taste {
    std::map<int, SetTaste> bySet;
    int pairs = 0;
    // Each pair and each recapture, one line each: "set 2, puzzle 17 is near set 3, puzzle 4
    // (...)", "set 24, puzzle 5: its first move is a plain recapture"; empty when there is none.
    std::vector<std::string> faults;
};
Taste tasteOf(const std::vector<SetLines>& sets);

// The puzzles of a set's stored (scrambled) file text.
SetLines setLinesOf(int set, const std::string& stored);
// The puzzles of the stored "mate%d.txt" in dir; false when the file cannot be read.
bool readSetFile(const std::string& dir, int set, SetLines& out);

}  // namespace puzzlegen
