/*
 * Turns puzzles into the app's set files. They are grouped by set, ordered, replayed into lines
 * and scrambled in memory, and the finished texts are judged for near copies before the first file
 * is opened. Failures return false and add their reasons to the caller's error string. That string
 * must come in empty, since leftover text counts as a shortfall and stops a run that is not
 * partial.
 */
#include "tools/puzzlegen/writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "puzzles/puzzle_sets.h"
#include "tools/puzzlegen/checker.h"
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

// Compares mate first, then stableDepth, then the plies of the solution, then the FEN: a mate of 2
// at depth 9 comes before a mate of 3 at depth 4. The FEN settles ties, so the order does not hang
// on how the puzzles arrived.
void orderByDifficulty(std::vector<Puzzle>& puzzles) {
    auto key = [](const Puzzle& p) {
        // make_tuple turns std::cref into a plain reference, so comparisons do not copy the FEN.
        return std::make_tuple(p.mate, p.stableDepth, plies(p.solution), std::cref(p.fen));
    };
    std::stable_sort(puzzles.begin(), puzzles.end(),
                     [&](const Puzzle& a, const Puzzle& b) { return key(a) < key(b); });
}

bool setFileTexts(const std::vector<Puzzle>& puzzles, std::map<int, std::string>& texts,
                  std::string& error) {
    std::map<int, std::vector<Puzzle>> bySet;
    for (const Puzzle& p : puzzles) bySet[p.set].push_back(p);
    MateProver prover(kLineProofNodes);
    for (const puzzle::SetInfo& r : allSets()) {
        std::vector<Puzzle>& set = bySet[r.set];
        if (set.empty()) continue;  // a set not begun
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
        // All of a set's problems are gathered before giving up; texts may by then hold earlier
        // sets, so its content counts only when the result is true.
        for (const puzzletool::Problem& problem : stored.problems)
            error += "set " + std::to_string(r.set) + ", line " + std::to_string(problem.line) +
                     ": " + problem.what + "\n";
        if (!stored.problems.empty()) return false;
        texts[r.set] = stored.text;
    }
    return true;
}

bool writeSetFiles(const std::vector<Puzzle>& puzzles, const std::string& dir, bool partial,
                   std::string& error) {
    std::map<int, int> have;
    for (const Puzzle& p : puzzles) ++have[p.set];
    for (const puzzle::SetInfo& r : allSets())
        if (have[r.set] < r.count)
            error += "set " + std::to_string(r.set) + " holds " + std::to_string(have[r.set]) +
                     " of " + std::to_string(r.count) + "\n";
    // With partial, the shortfall lines stay in error even when the files are written, so only the
    // return value tells success.
    if (!error.empty() && !partial) return false;
    std::map<int, std::string> texts;
    if (!setFileTexts(puzzles, texts, error)) return false;
    // The files as the app and the checker read them: nothing near another, no recapture.
    std::vector<SetLines> sets;
    for (const auto& [set, text] : texts) sets.push_back(setLinesOf(set, text));
    const Taste taste = tasteOf(sets);
    if (!taste.faults.empty()) {
        for (const std::string& f : taste.faults) error += f + "\n";
        error += std::to_string(taste.faults.size()) +
                 " near-copies and plain recaptures: nothing written\n";
        return false;
    }
    // The error code is not read: if the directory is missing, the stream below fails to open and
    // its flush test reports it.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& [set, text] : texts) {
        std::ofstream out(dir + "/" + puzzle::fileName(set), std::ios::binary);
        out << text;
        // Flushing pushes the buffered text out now, so a failed write shows here rather than
        // passing unnoticed in the destructor.
        if (!out.flush()) {
            error += "cannot write the files of " + dir + "\n";
            return false;
        }
    }
    return true;
}

}  // namespace puzzlegen
