/*
 * Collects the faults of finished puzzle sets as text instead of stopping at the first.
 * readSetFile turns a stored file into a SetLines with one entry per line, and checkSets runs over
 * all sets together, because a position may not repeat even across sets. Each entry goes through
 * whyNotPuzzlePosition first, and the later checks see only positions that passed it.
 */
#include "tools/puzzlegen/checker.h"

#include <fstream>
#include <set>

#include "chess/movegen.h"
#include "puzzles/puzzle_sets.h"
#include "tools/puzzlegen/progress.h"
#include "tools/puzzlegen/themes.h"
#include "tools/puzzles/legal_position.h"
#include "tools/puzzles/puzzle_tool.h"

namespace puzzlegen {

using namespace chess;

namespace {

// Either side to move holds at least this share of a set of kSplitMinimum or more puzzles.
constexpr double kMinSideShare = 0.4;
constexpr int kSplitMinimum = 20;

}  // namespace

std::string whyNotPuzzlePosition(const std::string& fen) {
    // The legality test comes first, so setFen and the move generator get only a FEN that passed
    // it.
    if (std::string why = puzzletool::whyNotLegal(fen); !why.empty()) return why;
    Position pos;
    pos.setFen(fen);
    MoveList list;
    generateLegal<GEN_ALL>(pos, list);
    // Mate and stalemate both end here.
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
        else if (int(s.fens.size()) != expected->second)
            faults.push_back(name + ": " + std::to_string(s.fens.size()) + " puzzles, not " +
                             std::to_string(expected->second));
        int sides[2] = {0, 0};
        for (size_t i = 0; i < s.fens.size(); ++i) {
            const std::string where = name + ", puzzle " + std::to_string(i + 1);
            const std::string& fen = s.fens[i];
            if (fen.empty()) {
                // The damaged entry still counts towards the set's size above, but not towards the
                // sides.
                faults.push_back(where + ": not a stored puzzle line (marker or checksum)");
                continue;
            }
            std::string why = whyNotPuzzlePosition(fen);
            if (!why.empty()) {
                faults.push_back(where + ": " + why);
                continue;
            }
            // emplace leaves an existing entry alone, so a third copy is also reported against the
            // first place.
            auto [it, added] = firstPlace.emplace(positionKey(fen), where);
            if (!added) faults.push_back(where + ": the same position as " + it->second);
            Position pos;
            pos.setFen(fen);
            ++sides[pos.sideToMove()];
            if (s.set == 1 && matingMoveCount(pos) != 1)
                faults.push_back(where + ": not a mate in one with a single mating move");
        }
        int total = sides[0] + sides[1];
        // With 20 puzzles the smaller side needs 8: a split of 8 to 12 passes, 7 to 13 is a fault.
        // The total leaves out the entries skipped above.
        if (total >= kSplitMinimum && std::min(sides[0], sides[1]) < kMinSideShare * total)
            faults.push_back(name + ": white to move in " + std::to_string(sides[0]) + " of " +
                             std::to_string(total));
    }
    // The loop above sees only the sets it was given, so absent ones are found from the expected
    // counts.
    for (const auto& [set, count] : expectedCounts)
        if (!present.count(set)) faults.push_back("set " + std::to_string(set) + ": missing");
    return faults;
}

bool readSetFile(const std::string& dir, int set, SetLines& out) {
    std::ifstream in(dir + "/" + puzzle::fileName(set), std::ios::binary);
    if (!in) return false;
    out.set = set;
    out.fens.clear();
    // A line that cannot be decoded becomes an empty entry rather than being dropped, which keeps
    // the later puzzle numbers in step with the file.
    for (std::string line; std::getline(in, line);)
        out.fens.push_back(puzzletool::fenOfStoredLine(line).value_or(""));
    return true;
}

}  // namespace puzzlegen
