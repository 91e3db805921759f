#include "tools/puzzlegen/writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "tools/puzzlegen/sets.h"

namespace puzzlegen {

namespace {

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
    for (const SetRule& r : allSets()) {
        int have = int(bySet[r.set].size());
        if (have < r.count)
            error += "set " + std::to_string(r.set) + " holds " + std::to_string(have) + " of " +
                     std::to_string(r.count) + "\n";
    }
    if (!error.empty() && !partial) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const SetRule& r : allSets()) {
        std::vector<Puzzle>& set = bySet[r.set];
        orderByDifficulty(set);
        std::ofstream out(dir + "/mate" + std::to_string(r.set) + ".txt", std::ios::binary);
        for (const Puzzle& p : set) out << p.fen << "\n";
        if (!out.flush()) {
            error += "cannot write the files of " + dir + "\n";
            return false;
        }
    }
    return true;
}

}  // namespace puzzlegen
