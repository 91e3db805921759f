/*
 * Loads a progress folder into memory and moves it on one commit at a time. Progress::open reads
 * the settings, then the state, then the puzzles, in that order because both the recipe starts and
 * the filter on puzzle lines need the count of games done. Progress::commit appends puzzles before
 * it replaces the state, so a stop between the two leaves extra lines that the next open drops.
 * The text helpers come in pairs, settingsText with parseSettings and formatPuzzle with
 * parsePuzzle, and a change to one needs the same change in the other.
 */
#include "tools/puzzlegen/progress.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace puzzlegen {

namespace {

namespace fs = std::filesystem;

// Appends and syncs, so that the state written next never counts lines a power cut lost.
bool appendDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    // write may take only part of the text, so the loop goes on from the bytes done; an
    // interrupted call is tried again, and any other failure leaves done short of the size.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == text.size() && ::fsync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when the write
    // or the sync failed.
    return ::close(fd) == 0 && ok;
}

// The key ends at the first space and the rest of the line is the value, so "game_nodes 200 1000"
// gives "200 1000" for readList. A missing file gives an empty map, a line without a space is
// skipped, and the last of two equal keys wins.
std::map<std::string, std::string> readKeys(const std::string& path) {
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto sp = line.find(' ');
        if (sp != std::string::npos) out[line.substr(0, sp)] = line.substr(sp + 1);
    }
    return out;
}

// Each number brings its own leading space, so the caller writes the key without one. An empty
// list leaves a bare key, which readKeys skips.
void writeList(std::ostream& out, const std::vector<int64_t>& list) {
    for (int64_t n : list) out << " " << n;
}

// Stops at the first text that is not a number and returns what it has read up to there.
std::vector<int64_t> readList(const std::string& text) {
    std::vector<int64_t> out;
    std::istringstream in(text);
    for (int64_t n; in >> n;) out.push_back(n);
    return out;
}

std::string settingsText(const Settings& s) {
    std::ostringstream out;
    out << "seed " << s.seed << "\nscreen_nodes " << s.screenNodes << "\nprove_nodes "
        << s.proveNodes << "\nconfirm_nodes " << s.confirmNodes << "\ngame_nodes";
    writeList(out, s.gameNodes);
    out << "\nendgame_every " << s.endgameEvery << "\nrecipe_from " << s.recipeFrom
        << "\nrecipe_game_nodes";
    writeList(out, s.recipeGameNodes);
    out << "\nprescreen_nodes " << s.prescreenNodes << "\nrecipe3_from " << s.recipe3From
        << "\nrecipe4_from " << s.recipe4From << "\n";
    return out.str();
}

// Settings written before a recipe's key leave its first job at -1.
bool parseSettings(const std::map<std::string, std::string>& k, Settings& s) {
    // A key read with at() is required: when it is missing the call throws, as the number
    // conversions do on bad text, and the catch turns both into false. Keys tested with count()
    // first may be absent, and the node budgets among them then keep the value s came with. On
    // false, s may be partly filled.
    try {
        s.seed = std::stoull(k.at("seed"));
        s.screenNodes = std::stoll(k.at("screen_nodes"));
        s.proveNodes = std::stoll(k.at("prove_nodes"));
        if (k.count("confirm_nodes")) s.confirmNodes = std::stoll(k.at("confirm_nodes"));
        s.endgameEvery = std::stoi(k.at("endgame_every"));
        s.gameNodes = readList(k.at("game_nodes"));
        s.recipeFrom = k.count("recipe_from") ? std::stoll(k.at("recipe_from")) : -1;
        if (k.count("recipe_game_nodes")) s.recipeGameNodes = readList(k.at("recipe_game_nodes"));
        if (k.count("prescreen_nodes")) s.prescreenNodes = std::stoll(k.at("prescreen_nodes"));
        s.recipe3From = k.count("recipe3_from") ? std::stoll(k.at("recipe3_from")) : -1;
        s.recipe4From = k.count("recipe4_from") ? std::stoll(k.at("recipe4_from")) : -1;
    } catch (const std::exception&) {
        return false;
    }
    return !s.gameNodes.empty() && !s.recipeGameNodes.empty() && s.endgameEvery > 0 &&
           s.prescreenNodes > 0 && s.confirmNodes > 0;
}

}  // namespace

std::string positionKey(const std::string& fen) {
    std::istringstream in(fen);
    std::string f[4];
    in >> f[0] >> f[1] >> f[2] >> f[3];
    return f[0] + " " + f[1] + " " + f[2] + " " + f[3];
}

std::string formatPuzzle(const Puzzle& p) {
    return std::to_string(p.set) + ";" + std::to_string(p.game) + ";" + p.fen + ";" + p.solution +
           ";" + std::to_string(p.mate) + ";" + std::to_string(p.stableDepth);
}

// The numbers are converted from the start of their field, so text after the digits is ignored.
// Anything but six fields is refused, which also means that a solution or FEN must never contain a
// semicolon.
bool parsePuzzle(const std::string& line, Puzzle& p) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string part; std::getline(in, part, ';');) f.push_back(part);
    if (f.size() != 6) return false;
    try {
        p.set = std::stoi(f[0]);
        p.game = std::stoll(f[1]);
        p.fen = f[2];
        p.solution = f[3];
        p.mate = std::stoi(f[4]);
        p.stableDepth = std::stoi(f[5]);
    } catch (const std::exception&) {
        return false;
    }
    return !p.fen.empty() && !p.solution.empty();
}

bool Progress::open(const Settings& fresh, std::string& error, OpenFor use) {
    const std::string settingsPath = dir + "/settings.txt";
    if (use == OpenFor::Reading && !fs::exists(settingsPath)) {
        error = "no generator progress in " + dir;
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::exists(settingsPath)) {
        // Only a folder without settings takes the caller's; otherwise the stored ones win and
        // fresh is ignored, so a resumed run keeps its seed and budgets.
        settings_ = fresh;
        if (!platform::writeFileAtomically(settingsPath, settingsText(fresh), &error)) return false;
    } else if (!parseSettings(readKeys(settingsPath), settings_)) {
        error = settingsPath + " is not a settings file of this generator";
        return false;
    }
    // No state file means no games done: the map is empty and the counters keep their initial
    // zeros.
    auto k = readKeys(dir + "/state.txt");
    try {
        if (k.count("games")) state_.games = std::stoll(k["games"]);
        if (k.count("positions")) state_.positions = std::stoll(k["positions"]);
        if (k.count("proofs")) state_.proofs = std::stoll(k["proofs"]);
        if (k.count("seconds")) state_.seconds = std::stoll(k["seconds"]);
    } catch (const std::exception&) {
        error = dir + "/state.txt is damaged";
        return false;
    }
    // The games done keep the recipe they were made by; the next ones take the new one.
    if (use == OpenFor::Run &&
        (settings_.recipeFrom < 0 || settings_.recipe3From < 0 || settings_.recipe4From < 0)) {
        // With 120 games done, a start of -1 becomes 120: job 119 keeps the old recipe and job 120
        // is the first of the new. Saving the settings right after fixes that boundary; otherwise
        // it would move with the games at every resumed run.
        for (int64_t* from :
             {&settings_.recipeFrom, &settings_.recipe3From, &settings_.recipe4From})
            if (*from < 0) *from = state_.games;
        if (!platform::writeFileAtomically(settingsPath, settingsText(settings_), &error))
            return false;
    }
    puzzles_.clear();
    std::ifstream in(dir + "/puzzles.txt", std::ios::binary);
    // A missing file reads as empty text, which is a valid start. For "a\nb" the erase below
    // begins at index 2 and leaves "a\n"; without any line feed it begins at 0 and leaves nothing.
    std::string text(std::istreambuf_iterator<char>(in), {});
    // A line without its line feed was cut off by a stop in mid-write: its game is not
    // committed yet.
    text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    std::istringstream lines(text);
    int lineNo = 0;
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        ++lineNo;
        Puzzle p;
        // The check comes before the one on the game number, so a malformed whole line fails the
        // open even if it belongs to a game not committed.
        if (!parsePuzzle(line, p)) {
            error = dir + "/puzzles.txt:" + std::to_string(lineNo) + ": not a puzzle line";
            return false;
        }
        // Game numbers start at 0: with 5 games done, 0 to 4 stay and a line of game 5 goes, or it
        // would stand there twice once that game is committed.
        if (p.game >= state_.games) continue;
        puzzles_.push_back(p);
        kept += line + "\n";
    }
    // Rewrite without the lines of games past the state, so appending stays in order.
    return platform::writeFileAtomically(dir + "/puzzles.txt", kept, &error);
}

// The game of each added puzzle must be below next.games, or the next open drops it. A game
// without puzzles still moves the state on.
bool Progress::commit(const std::vector<Puzzle>& added, const State& next) {
    std::string lines;
    for (const Puzzle& p : added) lines += formatPuzzle(p) + "\n";
    if (!lines.empty() && !appendDurably(dir + "/puzzles.txt", lines)) return false;
    std::ostringstream s;
    s << "games " << next.games << "\npositions " << next.positions << "\nproofs " << next.proofs
      << "\nseconds " << next.seconds << "\n";
    std::string error;
    if (!platform::writeFileAtomically(dir + "/state.txt", s.str(), &error)) return false;
    // Memory changes only after both files are written, so a failed commit leaves puzzles() and
    // state() as they were.
    puzzles_.insert(puzzles_.end(), added.begin(), added.end());
    state_ = next;
    return true;
}

}  // namespace puzzlegen
