/*
 * Judges finished puzzle sets from their text and the chess rules. readSetFile and setLinesOf turn
 * a stored file into one string per puzzle, and checkSets and tasteOf each parse those strings for
 * themselves. checkSets looks for breaches of what a set promises, while tasteOf measures
 * near-copies, plain recaptures and the solver's material lead. Neither stops at a fault: both
 * gather them as text and go on. They share no state, so either can run first.
 */
#include "tools/puzzlegen/checker.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "chess/movegen.h"
#include "puzzles/puzzle_file.h"
#include "puzzles/puzzle_line.h"
#include "puzzles/puzzle_sets.h"
#include "tools/puzzlegen/near_copies.h"
#include "tools/puzzlegen/progress.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;

namespace {

// Either side to move holds at least this share of a set of kSplitMinimum or more puzzles.
constexpr double kMinSideShare = 0.4;
constexpr int kSplitMinimum = 20;

// What the line of a mate set's puzzle must be: a mate, of this many moves (0 for a set of
// several lengths), at least kLongMate for the long mates and at most kPatternMate for the
// patterns.
constexpr int kLongMatesSet = 15, kLongMate = 5, kPatternMate = 4;
bool isMateSet(int set) { return set <= 3 || (set >= 11 && set <= 17); }
// Sets 1 to 3 are their own length and set 11 wants 4; the 0 for the rest switches off the exact
// test in lineFault.
int mateLength(int set) { return set <= 3 ? set : set == 11 ? 4 : 0; }

// Why the line of a puzzle of the set does not do what the set promises, empty when it does.
std::string lineFault(int set, const puzzle::Line& line) {
    if (line.steps.empty()) return "no line";
    if (!isMateSet(set)) return {};
    if (!line.mates) return "the line does not mate";
    // Steps count the plies of both sides and a mating line ends on the solver's move, so 5 steps
    // give (5 + 1) / 2 = 3 moves.
    const int moves = int(line.steps.size() + 1) / 2;
    const int exact = mateLength(set);
    // Set 15 lies inside the range 12 to 16 but has a minimum instead of a maximum, hence its
    // exclusion from the last test. A mate in 5 is a fault in set 12 and fits set 15; set 17 takes
    // any length.
    if ((exact && moves != exact) || (set == kLongMatesSet && moves < kLongMate) ||
        (set >= 12 && set <= 16 && set != kLongMatesSet && moves > kPatternMate))
        return "the line mates in " + std::to_string(moves);
    return {};
}

}  // namespace

std::string whyNotPuzzlePosition(const std::string& fen) {
    if (std::string why = puzzle::whyNotLegal(fen); !why.empty()) return why;
    Position pos;
    if (!pos.setFen(fen)) return "a position the rules refuse";
    MoveList list;
    generateLegal<GEN_ALL>(pos, list);
    // Checkmate and stalemate are legal positions, but they leave nothing to solve.
    if (!list.size) return "the side to move has no move";
    return {};
}

std::vector<std::string> checkSets(const std::vector<SetLines>& sets,
                                   const std::map<int, int>& expectedCounts) {
    std::vector<std::string> faults;
    std::map<std::string, std::string> firstPlace;  // position -> where it first stood
    std::set<int> present;
    for (const SetLines& s : sets) {
        present.insert(s.set);
        const std::string name = "set " + std::to_string(s.set);
        auto expected = expectedCounts.find(s.set);
        if (expected == expectedCounts.end())
            faults.push_back(name + ": no such set");
        else if (int(s.lines.size()) != expected->second)
            faults.push_back(name + ": " + std::to_string(s.lines.size()) + " puzzles, not " +
                             std::to_string(expected->second));
        int sides[2] = {0, 0};
        for (size_t i = 0; i < s.lines.size(); ++i) {
            const std::string where = name + ", puzzle " + std::to_string(i + 1);
            if (s.lines[i].empty()) {
                faults.push_back(where + ": not a stored puzzle line (marker or checksum)");
                continue;
            }
            std::string why;
            std::optional<puzzle::Line> line = puzzle::parseLineText(s.lines[i], &why);
            if (line) why = whyNotPuzzlePosition(line->fen);
            // A puzzle stopped here yields this one fault and skips the later tests, so it neither
            // claims a place in firstPlace nor counts for a side. The code below dereferences
            // line, so a failed parse has to leave its reason in why.
            if (!why.empty()) {
                faults.push_back(where + ": " + why);
                continue;
            }
            const std::string& fen = line->fen;
            if (std::string bad = lineFault(s.set, *line); !bad.empty())
                faults.push_back(where + ": " + bad);
            // The map spans all the sets, and emplace keeps the earlier entry, so a third copy is
            // also reported against the first.
            auto [it, added] = firstPlace.emplace(positionKey(fen), where);
            if (!added) faults.push_back(where + ": the same position as " + it->second);
            Position pos;
            if (!pos.setFen(fen)) continue;  // reported by whyNotPuzzlePosition
            ++sides[pos.sideToMove()];
            if (s.set == 1 && matingMoveCount(pos) != 1)
                faults.push_back(where + ": not a mate in one with a single mating move");
        }
        int total = sides[0] + sides[1];
        // With 20 puzzles the share asks for 8 on each side: 7 against 13 is a fault, 8 against 12
        // is not. Puzzles skipped above are not in the total.
        if (total >= kSplitMinimum && std::min(sides[0], sides[1]) < kMinSideShare * total)
            faults.push_back(name + ": white to move in " + std::to_string(sides[0]) + " of " +
                             std::to_string(total));
    }
    for (const auto& [set, count] : expectedCounts)
        if (!present.count(set)) faults.push_back("set " + std::to_string(set) + ": missing");
    return faults;
}

Taste tasteOf(const std::vector<SetLines>& sets) {
    Taste taste;
    std::vector<puzzle::Line> lines;
    std::vector<std::pair<int, int>> where;  // set, puzzle number
    for (const SetLines& s : sets) {
        std::vector<int> leads;
        // Creates the entry even when no puzzle of the set can be read. The reference stays valid
        // while other sets are added, since a map does not move its elements.
        SetTaste& t = taste.bySet[s.set];
        for (size_t i = 0; i < s.lines.size(); ++i) {
            std::optional<puzzle::Line> line = puzzle::parseLineText(s.lines[i]);
            if (!line) continue;
            ++t.puzzles;
            Position pos;
            if (!pos.setFen(line->fen)) continue;  // parseLineText read it by the rules
            leads.push_back(balance(pos, pos.sideToMove()));
            const std::string place =
                "set " + std::to_string(s.set) + ", puzzle " + std::to_string(i + 1);
            // A key that recaptures but begins a mating line is not counted.
            if (!line->mates && !line->steps.empty() &&
                isPlainRecapture(pos, pos.parseMove(line->steps[0].move))) {
                ++t.recaptures;
                taste.faults.push_back(place + ": its first move is a plain recapture");
            }
            // lines and where grow together, so that an index from nearCopies also finds the set
            // and number. The move empties line, so it must follow the last use of its steps.
            lines.push_back(std::move(*line));
            where.emplace_back(s.set, int(i + 1));
        }
        if (!leads.empty()) {
            // An even count takes the upper of the two middle values: leads of 100 and 300 give
            // index 1, so 300.
            std::nth_element(leads.begin(), leads.begin() + long(leads.size() / 2), leads.end());
            t.medianLead = leads[leads.size() / 2];
        }
    }
    std::vector<char> near(lines.size(), 0);
    std::set<std::pair<size_t, size_t>> counted;  // a pair near both ways counts once
    for (auto [a, b] : nearCopies(lines)) {
        // Flags, not counts: a puzzle near three others still adds only one to its set's
        // nearCopies in the last loop.
        near[a] = near[b] = 1;
        // Ordering the indices makes (3, 7) and (7, 3) one entry, so the second is dropped before
        // it reaches the counters and the faults.
        if (!counted.emplace(std::min(a, b), std::max(a, b)).second) continue;
        ++taste.pairs;
        if (where[a].first == where[b].first) ++taste.bySet[where[a].first].pairsWithin;
        taste.faults.push_back("set " + std::to_string(where[b].first) + ", puzzle " +
                               std::to_string(where[b].second) + " is near set " +
                               std::to_string(where[a].first) + ", puzzle " +
                               std::to_string(where[a].second) +
                               " (on its line, or a ply or two from its position)");
    }
    for (size_t i = 0; i < lines.size(); ++i) taste.bySet[where[i].first].nearCopies += near[i];
    return taste;
}

SetLines setLinesOf(int set, const std::string& stored) {
    SetLines out;
    out.set = set;
    std::istringstream in(stored);
    for (std::string line; std::getline(in, line);) {
        // Applying scramble to stored text gives the plain line back. A damaged line keeps its
        // place as an empty string, so the puzzles after it keep their numbers.
        std::string plain = puzzle::scramble(line);
        out.lines.push_back(puzzle::hasValidFrame(plain) ? puzzle::bodyOf(plain) : "");
    }
    return out;
}

bool readSetFile(const std::string& dir, int set, SetLines& out) {
    // Binary mode hands over the scrambled bytes unchanged, where text mode may translate line
    // ends on some platforms.
    std::ifstream in(dir + "/" + puzzle::fileName(set), std::ios::binary);
    if (!in) return false;
    std::ostringstream whole;
    whole << in.rdbuf();
    out = setLinesOf(set, whole.str());
    return true;
}

}  // namespace puzzlegen
