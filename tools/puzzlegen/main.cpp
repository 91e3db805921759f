// puzzlegen: makes the puzzle sets from games between engines, proving every puzzle with a
// strong engine.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/puzzlegen/checker.h"
#include "tools/puzzlegen/generator.h"
#include "tools/puzzlegen/prune.h"
#include "tools/puzzlegen/sets.h"
#include "tools/puzzlegen/themes.h"
#include "tools/puzzlegen/verify.h"
#include "tools/puzzlegen/writer.h"

using namespace puzzlegen;

namespace {

// The text is only printed, never consulted when parsing, so a new flag has to be added here as
// well as read in its command function.
const char* const USAGE =
    "usage:\n"
    "  puzzlegen run --progress DIR --openings FILE --engine CMD [--stockfish CMD]\n"
    "                [--threads N] [--minutes N] [--seed N] [--screen-nodes N]\n"
    "                [--prove-nodes N]\n"
    "  puzzlegen themes          reads \"FEN;move move ...\" lines, prints their themes\n"
    "  puzzlegen write --progress DIR --out DIR [--partial 1]\n"
    "  puzzlegen check --dir DIR  counts, legality, lines, duplicates, set 1 mates, sides to\n"
    "                  move, near-copies and plain recaptures; material leads by set\n"
    "  puzzlegen verify --progress DIR [--stockfish CMD] [--sample N] [--nodes N]\n"
    "                   [--threads N] [--seed N]\n"
    "  puzzlegen prune --progress DIR [--stockfish CMD] [--threads N] [--rules-only 1]\n"
    "                  [--set N]\n"
    "                  proves every committed puzzle again, drops those that fail\n"
    "                  (--rules-only: only what needs no engine search; --set: one set)\n";

// Reads what follows the subcommand as pairs: "--threads 4" becomes out["threads"] = "4". Every
// flag therefore needs a value, which is why switches are written "--partial 1". A repeated flag
// keeps its last value, and names are not compared with any list. On failure ok is false and the
// map holds only the pairs read so far.
std::map<std::string, std::string> parseArgs(int argc, char** argv, bool& ok) {
    std::map<std::string, std::string> out;
    ok = true;
    for (int i = 2; i < argc; i += 2) {
        std::string k = argv[i];
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A last flag without a value has i + 1 == argc and is refused before argv[i + 1] is
        // read.
        if (k.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "bad argument %s\n%s", k.c_str(), USAGE);
            ok = false;
            return out;
        }
        out[k.substr(2)] = argv[i + 1];
    }
    return out;
}

std::string get(const std::map<std::string, std::string>& a, const std::string& k,
                const std::string& fallback = "") {
    // The fallback stands in only for an absent flag; one given with an empty value returns that
    // empty string.
    auto it = a.find(k);
    return it == a.end() ? fallback : it->second;
}

int cmdRun(const std::map<std::string, std::string>& a) {
    RunOptions o;
    o.progressDir = get(a, "progress");
    o.openingsFile = get(a, "openings");
    o.engines.ours = get(a, "engine");
    o.engines.stockfish = get(a, "stockfish", "stockfish");
    if (o.progressDir.empty() || o.openingsFile.empty() || o.engines.ours.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // Text that is no number reads as 0, so "--threads x" and "--threads 0" both give one thread.
    // A negative number of minutes becomes 0, which means no time limit.
    o.threads = std::max(1, std::atoi(get(a, "threads", "1").c_str()));
    o.minutes = std::max(0, std::atoi(get(a, "minutes", "0").c_str()));
    Settings fresh;
    fresh.seed = std::strtoull(get(a, "seed", "1").c_str(), nullptr, 10);
    // The field's own default goes through text and back as the fallback, so leaving the flag out
    // keeps the default defined in Settings.
    fresh.screenNodes =
        std::atoll(get(a, "screen-nodes", std::to_string(fresh.screenNodes)).c_str());
    fresh.proveNodes = std::atoll(get(a, "prove-nodes", std::to_string(fresh.proveNodes)).c_str());
    return runGenerator(o, fresh);
}

// Works as a filter: an unreadable line is echoed with ";?" and the rest still run, but the exit
// status becomes 1.
int cmdThemes() {
    int bad = 0;
    for (std::string line; std::getline(std::cin, line);) {
        // These lines print nothing, so output lines need not match input lines by number.
        if (line.empty() || line[0] == '#') continue;
        auto semi = line.find(';');
        chess::Position pos;
        std::vector<chess::Move> moves;
        // The order of the tests matters: semi must be valid before it cuts the line, and the
        // position must be set before parseLine reads the moves against it.
        if (semi == std::string::npos || !pos.setFen(line.substr(0, semi)) ||
            !parseLine(pos, line.substr(semi + 1), moves)) {
            std::printf("%s;?\n", line.c_str());
            ++bad;
            continue;
        }
        std::string names;
        for (const std::string& n : themeNames(findThemes(pos, moves)))
            names += (names.empty() ? "" : " ") + n;
        std::printf("%s;%s\n", line.c_str(), names.c_str());
    }
    return bad ? 1 : 0;
}

int cmdWrite(const std::map<std::string, std::string>& a) {
    Progress progress(get(a, "progress"));
    std::string error;
    if (get(a, "progress").empty() || get(a, "out").empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    if (!progress.open(Settings{}, error, OpenFor::Reading)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Only the exact value "1" turns partial on; "--partial 0" or "--partial yes" leaves it off.
    bool ok = writeSetFiles(progress.puzzles(), get(a, "out"), get(a, "partial") == "1", error);
    // Printed on success as well, so anything writeSetFiles leaves in error is shown even when the
    // status is 0.
    std::fputs(error.c_str(), stderr);
    return ok ? 0 : 1;
}

int cmdCheck(const std::map<std::string, std::string>& a) {
    const std::string dir = get(a, "dir");
    std::vector<SetLines> sets;
    std::map<int, int> counts;
    for (const puzzle::SetInfo& r : allSets()) {
        // The expected count is stored before the file is read, so checkSets also learns the size
        // of a set whose file could not be loaded.
        counts[r.set] = r.count;
        SetLines s;
        if (readSetFile(dir, r.set, s)) sets.push_back(s);
    }
    std::vector<std::string> faults = checkSets(sets, counts);
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    // Near-copies and plain recaptures are faults too, listed after the table by set.
    const Taste taste = tasteOf(sets);
    std::printf("\nset  puzzles  near-copies  pairs-within  recaptures  median-lead\n");
    // Summed from the table rows as they are printed, for the closing line.
    int recaptures = 0;
    for (const auto& [set, t] : taste.bySet) {
        std::printf("%3d  %7d  %11d  %12d  %10d  %11d\n", set, t.puzzles, t.nearCopies,
                    t.pairsWithin, t.recaptures, t.medianLead);
        recaptures += t.recaptures;
    }
    for (const std::string& f : taste.faults) std::printf("%s\n", f.c_str());
    // The total adds both lists, while "others" is the first list alone: 3 faults from checkSets
    // and 2 from tasteOf print as 5 faults, 3 others. The pair and recapture figures are counters
    // of their own, not lengths of a list.
    std::printf("%zu faults in %zu files: %d near-copy pairs, %d plain recaptures, %zu others\n",
                faults.size() + taste.faults.size(), sets.size(), taste.pairs, recaptures,
                faults.size());
    // Either list alone is enough for status 1, so a script can rely on the status without reading
    // the table.
    return faults.empty() && taste.faults.empty() ? 0 : 1;
}

int cmdVerify(const std::map<std::string, std::string>& a) {
    VerifyOptions o;
    o.progressDir = get(a, "progress");
    if (o.progressDir.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    o.stockfish = get(a, "stockfish", "stockfish");
    o.perSet = std::max(1, std::atoi(get(a, "sample", "50").c_str()));
    // The literal is 1LL because std::max needs both arguments of one type and atoll returns long
    // long.
    o.nodes = std::max(1LL, std::atoll(get(a, "nodes", "4000000").c_str()));
    o.threads = std::max(1, std::atoi(get(a, "threads", "1").c_str()));
    o.seed = std::strtoull(get(a, "seed", "1").c_str(), nullptr, 10);
    return verifySample(o);
}

int cmdPrune(const std::map<std::string, std::string>& a) {
    PruneOptions o;
    o.progressDir = get(a, "progress");
    if (o.progressDir.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    o.stockfish = get(a, "stockfish", "stockfish");
    o.threads = std::max(1, std::atoi(get(a, "threads", "1").c_str()));
    o.rulesOnly = get(a, "rules-only", "0") == "1";
    // Becomes 0 when the flag is left out, and also when its value is no number.
    o.onlySet = std::atoi(get(a, "set", "0").c_str());
    return prunePuzzles(o);
}

}  // namespace

// Status 2 marks a usage error here and in the commands; otherwise the status is the command's
// own.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // An engine that dies is noticed by its closed pipe, not by a signal that ends us.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string cmd = argv[1];
    bool ok = true;
    // Flags are parsed before the command is chosen, so a malformed one stops every command before
    // it starts, even themes, which uses none. parseArgs has already printed the message by then.
    auto args = parseArgs(argc, argv, ok);
    if (!ok) return 2;
    if (cmd == "run") return cmdRun(args);
    if (cmd == "themes") return cmdThemes();
    if (cmd == "write") return cmdWrite(args);
    if (cmd == "check") return cmdCheck(args);
    if (cmd == "verify") return cmdVerify(args);
    if (cmd == "prune") return cmdPrune(args);
    // Reached only when the command name matched nothing above.
    std::fputs(USAGE, stderr);
    return 2;
}
