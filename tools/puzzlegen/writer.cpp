#include "tools/puzzlegen/writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "puzzles/puzzle_sets.h"
#include "tools/puzzlegen/sets.h"
#include "tools/puzzlegen/solution_line.h"
#include "tools/puzzles/puzzle_tool.h"

namespace puzzlegen {

namespace {

// The exact search's budget for the other mating moves of every line written: far above
// what the sets need (about a tenth of it), so that no move is left undecided.
constexpr int64_t kLineProofNodes = 4'000'000'000;

int plies(const std::string& solution) {
    std::istringstream in(solution);
    int n = 0;
    for (std::string m; in >> m;) ++n;
    return n;
}

}  // namespace

void orderByDifficulty(std::vector<Puzzle>& puzzles) {
    auto key = [](const Puzzle& p) {
        return std::make_tuple(p.mate, p.stableDepth, plies(p.solution), std::cref(p.fen));
    };
    std::stable_sort(puzzles.begin(), puzzles.end(),
                     [&](const Puzzle& a, const Puzzle& b) { return key(a) < key(b); });
}

bool writeSetFiles(const std::vector<Puzzle>& puzzles, const std::string& dir, bool partial,
                   std::string& error) {
    std::map<int, std::vector<Puzzle>> bySet;
    for (const Puzzle& p : puzzles) bySet[p.set].push_back(p);
    for (const puzzle::SetInfo& r : allSets()) {
        int have = int(bySet[r.set].size());
        if (have < r.count)
            error += "set " + std::to_string(r.set) + " holds " + std::to_string(have) + " of " +
                     std::to_string(r.count) + "\n";
    }
    if (!error.empty() && !partial) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    MateProver prover(kLineProofNodes);
    for (const puzzle::SetInfo& r : allSets()) {
        std::vector<Puzzle>& set = bySet[r.set];
        if (set.empty()) continue;  // a partial write of a set not begun
        orderByDifficulty(set);
        std::string plain;
        for (const Puzzle& p : set) {
            std::optional<puzzle::Line> line = playedLine(p, prover);
            if (!line) {
                error += "set " + std::to_string(r.set) + ": " + p.fen + ": no legal solution\n";
                return false;
            }
            plain += puzzle::lineText(*line) + "\n";
        }
        puzzletool::Scrambled stored = puzzletool::scrambleFile(plain);
        for (const puzzletool::Problem& problem : stored.problems)
            error += "set " + std::to_string(r.set) + ", line " + std::to_string(problem.line) +
                     ": " + problem.what + "\n";
        if (!stored.problems.empty()) return false;
        std::ofstream out(dir + "/" + puzzle::fileName(r.set), std::ios::binary);
        out << stored.text;
        if (!out.flush()) {
            error += "cannot write the files of " + dir + "\n";
            return false;
        }
    }
    return true;
}

}  // namespace puzzlegen
