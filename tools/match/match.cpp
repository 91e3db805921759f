// match: plays UCI engines against each other, makes opening files, runs test suites.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "chess/movegen.h"
#include "chess/san.h"
#include "tools/match/datagen.h"
#include "tools/match/game.h"
#include "tools/match/mistakes.h"
#include "tools/match/openings.h"
#include "tools/match/spsa.h"
#include "tools/match/stats.h"
#include "tools/match/train.h"
#include "uci/nnue.h"
#include "uci/params.h"
#include "uci/search.h"

using namespace match;

namespace {

// Command-line driver that turns flags into settings and runs one subcommand. main parses the
// flags into Args before it picks the subcommand; a usage error ends with exit code 2. play, spsa
// and epd run external engine processes, while openings searches inside this process with the
// linked engine code. The commands play and epd share a pattern: worker threads claim indices from
// an atomic counter, work on their own engines without a lock, then take a mutex to add to shared
// totals, which are summarised after the threads are joined. datagen, mistakes, train and the SPSA
// loop itself are handed to other modules.
const char* const USAGE =
    "usage:\n"
    "  match play --engine1 CMD --engine2 CMD [--name1 N] [--name2 N]\n"
    "             [--option1 Name=Value]... [--option2 Name=Value]...\n"
    "             (--tc BASE+INC | --depth N | --nodes N) [--depth1 N] [--depth2 N]\n"
    "             [--openings FILE] [--games N]\n"
    "             [--concurrency N] [--pgn FILE] [--margin MS] [--resign CP] [--draw CP]\n"
    "             [--sprt ELO0,ELO1] [--alpha A] [--beta B]\n"
    "  match openings --out FILE [--count N] [--plies N] [--depth N] [--max-eval CP] [--seed N]\n"
    "  match epd --engine CMD --file FILE [--movetime MS] [--concurrency N] [--option "
    "Name=Value]...\n"
    "  match datagen --openings FILE --out DIR [--games N] [--nodes N] [--threads N] [--seed N]\n"
    "                [--chunk GAMES]\n"
    "  match spsa --engine CMD --state FILE (--tc BASE+INC | --depth N | --nodes N)\n"
    "             [--openings FILE] [--iterations N] [--threads N] [--seed N] [--r-end X]\n"
    "             [--resign CP] [--draw CP] [--option Name=Value]...\n"
    "  match mistakes --pgn FILE [--player NAME] [--depth N] [--threads N]\n"
    "  match train --data FILE|DIR [--data FILE|DIR]... --out NETWORK_FILE [--epochs N] [--lambda "
    "X]\n"
    "              [--hidden N] [--lr X] [--batch N] [--threads N] [--seed N] [--mirror 0|1]\n";

// Flags keyed by name without the leading dashes, with the values in command-line order. An entry
// is created only when a value is pushed, so a key that is present has at least one value. That is
// what lets get() call back() without checking for an empty list.
struct Args {
    std::map<std::string, std::vector<std::string>> values;
    bool has(const std::string& k) const { return values.count(k); }
    // A repeated flag resolves to its last value: "--games 10 --games 20" reads as 20. Use all()
    // where repetition is meant to accumulate, as for --option and --data.
    std::string get(const std::string& k, const std::string& fallback = "") const {
        auto it = values.find(k);
        return it == values.end() ? fallback : it->second.back();
    }
    std::vector<std::string> all(const std::string& k) const {
        auto it = values.find(k);
        return it == values.end() ? std::vector<std::string>{} : it->second;
    }
};

// Flags come strictly in name and value pairs, starting at argv[2] because argv[1] is the
// subcommand. Names are not checked against the usage text, so a flag the subcommand does not read
// has no effect.
bool parseArgs(int argc, char** argv, Args& a) {
    for (int i = 2; i < argc; ++i) {
        std::string k = argv[i];
        if (k.rfind("--", 0) != 0 || i + 1 >= argc) {
            std::fprintf(stderr, "bad argument %s\n%s", k.c_str(), USAGE);
            return false;
        }
        // The value is taken as it stands, even when it starts with a dash, so "--draw -1" parses.
        // The increment here also makes the loop step past the value.
        a.values[k.substr(2)].push_back(argv[++i]);
    }
    return true;
}

// The game control of --tc, --depth or --nodes with the adjudication flags; false if none
// is given.
bool readControl(const Args& a, Control& control) {
    // One control is chosen in the order tc, depth, nodes; when several are given the later ones
    // are ignored. cmdSpsa describes the control in the same order, so both have to change
    // together.
    if (a.has("tc")) {
        std::string tc = a.get("tc");
        auto plus = tc.find('+');
        // Seconds become milliseconds, fractions included: "10+0.5" gives baseMs 10000 and incMs
        // 500. Without a plus sign, substr takes the whole text and the increment stays 0.
        control.baseMs = int64_t(std::atof(tc.substr(0, plus).c_str()) * 1000);
        if (plus != std::string::npos)
            control.incMs = int64_t(std::atof(tc.c_str() + plus + 1) * 1000);
    } else if (a.has("depth")) {
        control.depth = std::atoi(a.get("depth").c_str());
    } else if (a.has("nodes")) {
        control.nodes = std::atoll(a.get("nodes").c_str());
    } else {
        std::fprintf(stderr, "one of --tc, --depth or --nodes is needed\n%s", USAGE);
        return false;
    }
    // These fallbacks repeat the defaults of Control for marginMs, resignScore and drawScore,
    // because the assignments overwrite the struct's own values even when the flag is absent.
    control.marginMs = std::atoll(a.get("margin", "100").c_str());
    control.resignScore = std::atoi(a.get("resign", "0").c_str());
    control.drawScore = std::atoi(a.get("draw", "-1").c_str());
    return true;
}

// The openings of --openings, or the start position alone; false if the file is refused.
bool readOpeningsArg(const Args& a, std::vector<std::string>& openings) {
    if (!a.has("openings")) {
        openings.push_back(chess::START_FEN);
        return true;
    }
    if (std::string error; !readOpenings(a.get("openings"), openings, error)) {
        std::fprintf(stderr, "bad opening in %s\n", error.c_str());
        return false;
    }
    // Callers pick an opening with an index modulo openings.size(), so an empty list must be
    // refused here or that would divide by zero.
    if (openings.empty()) {
        std::fprintf(stderr, "no openings in %s\n", a.get("openings").c_str());
        return false;
    }
    return true;
}

// Plays the games on worker threads and keeps the score from engine1's view. The run ends when the
// games are used up or, with --sprt, once the likelihood ratio reaches a bound.
int cmdPlay(const Args& a) {
    Control control;
    if (!readControl(a, control)) return 2;
    if (!a.has("engine1") || !a.has("engine2")) {
        std::fprintf(stderr, "--engine1 and --engine2 are needed\n%s", USAGE);
        return 2;
    }
    EngineConfig config[2];
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i + 1);
        // Builds the numbered flag names, so config[0] comes from engine1, name1, option1 and
        // depth1, and config[1] from their counterparts ending in 2. A default name is what
        // follows the last slash of the command: "./bin/foo" becomes "foo". With no slash, npos +
        // 1 wraps to 0 and the whole command is the name.
        config[i].command = a.get("engine" + n);
        config[i].name =
            a.get("name" + n, config[i].command.substr(config[i].command.rfind('/') + 1));
        config[i].options = a.all("option" + n);
        config[i].depth = std::max(0, std::atoi(a.get("depth" + n, "0").c_str()));
    }
    // Two builds with the same file name would be indistinguishable in the progress lines and the
    // summary, so the second gets a suffix.
    if (config[0].name == config[1].name) config[1].name += " (2)";
    std::vector<std::string> openings;
    if (!readOpeningsArg(a, openings)) return 2;
    const int games = std::max(1, std::atoi(a.get("games", "2").c_str()));
    const int concurrency = std::clamp(std::atoi(a.get("concurrency", "1").c_str()), 1, 64);
    const bool sprt = a.has("sprt");
    double elo0 = 0, elo1 = 5;
    // Given "0,3", elo0 is 0 and elo1 is 3. If only the first number parses, elo1 keeps its
    // initial 5.
    if (sprt) std::sscanf(a.get("sprt").c_str(), "%lf,%lf", &elo0, &elo1);
    const SprtBounds bounds = sprtBounds(std::atof(a.get("alpha", "0.05").c_str()),
                                         std::atof(a.get("beta", "0.05").c_str()));
    std::FILE* pgn = a.has("pgn") ? std::fopen(a.get("pgn").c_str(), "w") : nullptr;

    // This mutex guards tally, reasons, checks, finished and the PGN file, and keeps progress
    // lines whole. next and done are atomic because workers read them before taking the lock.
    std::mutex lock;
    std::atomic<int> next{0};
    std::atomic<bool> done{false};
    Tally tally;  // from engine1's view
    std::map<std::string, int> reasons;
    AnswerChecks checks[2];  // engine1's, engine2's
    int finished = 0;
    // Both engines belong to the worker's stack, so no engine process is shared between threads,
    // and the same two serve the worker's successive games.
    auto worker = [&]() {
        Player players[2];
        players[0].config = config[0];
        players[1].config = config[1];
        for (;;) {
            int i = next++;
            // done is tested only between games. A game already running when a bound is crossed is
            // played out and still counted in the tally.
            if (i >= games || done) return;
            // Each opening twice, the colours swapped.
            const std::string& fen = openings[(i / 2) % openings.size()];
            // Game 0 has engine1 as white and game 1 has engine2, both from opening 0 since i / 2
            // is 0 for both; games 2 and 3 use opening 1. An even number of games therefore gives
            // both engines the same positions with both colours.
            Player& white = players[i % 2];
            Player& black = players[1 - i % 2];
            GameResult r = playGame(white, black, fen, control,
                                    config[0].name + " vs " + config[1].name, i + 1);
            // The lock is taken after playGame returns, so games run in parallel and only the
            // bookkeeping is serialised. Results arrive in finishing order, which is why the
            // progress line shows finished while the game itself was given i + 1 as its round.
            std::lock_guard<std::mutex> g(lock);
            // Half points are converted from white's view to engine1's. In an odd game engine1 is
            // black, so whitePoints2 of 2 becomes 0, a loss, and 1 stays 1, a draw.
            int p1 = i % 2 == 0 ? r.whitePoints2 : 2 - r.whitePoints2;
            if (p1 == 2)
                ++tally.wins;
            else if (p1 == 0)
                ++tally.losses;
            else
                ++tally.draws;
            ++reasons[r.reason];
            // Index i % 2 is the engine that had white in this game, the same expression that
            // chose the white player, so the counts follow the engine rather than the colour.
            checks[i % 2].add(r.checks[eng::WHITE]);
            checks[1 - i % 2].add(r.checks[eng::BLACK]);
            std::fputs(r.faults.c_str(), stderr);
            ++finished;
            if (pgn) {
                std::fputs(r.pgn.c_str(), pgn);
                // Flushing after a game keeps the finished games on disk if the match is
                // interrupted.
                std::fflush(pgn);
            }
            EloEstimate e = eloEstimate(tally);
            std::printf(
                "game %d/%d %s-%s %s (%s)  score %s: +%d -%d =%d  %.1f%%  elo %+.1f +/- %.1f",
                finished, games, white.config.name.c_str(), black.config.name.c_str(),
                r.result.c_str(), r.reason.c_str(), config[0].name.c_str(), tally.wins,
                tally.losses, tally.draws, tally.score() * 100, e.elo, e.error95);
            if (sprt) {
                double llr = sprtLlr(tally, elo0, elo1);
                std::printf("  LLR %.2f (%.2f, %.2f)", llr, bounds.lower, bounds.upper);
                if (llr <= bounds.lower || llr >= bounds.upper) done = true;
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < concurrency; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (pgn) std::fclose(pgn);

    EloEstimate e = eloEstimate(tally);
    std::printf(
        "\nfinal: %s vs %s: %d games, +%d -%d =%d, score %.1f%%, elo %+.1f +/- %.1f (95%%)\n",
        config[0].name.c_str(), config[1].name.c_str(), tally.games(), tally.wins, tally.losses,
        tally.draws, tally.score() * 100, e.elo, e.error95);
    for (auto& [why, n] : reasons) std::printf("  %4d  %s\n", n, why.c_str());
    for (int i = 0; i < 2; ++i)
        std::printf("%s: %d ponder moves checked, %d illegal; %d PVs checked, %d illegal\n",
                    config[i].name.c_str(), checks[i].answers, checks[i].badPonders, checks[i].pvs,
                    checks[i].badPvs);
    if (sprt) {
        // Computed afresh from the final tally, which includes the games that were still running
        // when a bound was reached, so the value can differ from the one that ended the match.
        double llr = sprtLlr(tally, elo0, elo1);
        const char* verdict = llr >= bounds.upper   ? "H1 accepted: the change gains"
                              : llr <= bounds.lower ? "H0 accepted: the change does not gain"
                                                    : "inconclusive";
        std::printf("SPRT elo0 %.1f elo1 %.1f: LLR %.2f (%.2f, %.2f) %s\n", elo0, elo1, llr,
                    bounds.lower, bounds.upper, verdict);
    }
    return 0;
}

// SPSA over the engine's search margins in self-play, one pair of games an iteration.
int cmdSpsa(const Args& a) {
    Control control;
    if (!readControl(a, control)) return 2;
    if (!a.has("engine") || !a.has("state")) {
        std::fprintf(stderr, "--engine and --state are needed\n%s", USAGE);
        return 2;
    }
    std::vector<std::string> openings;
    if (!readOpeningsArg(a, openings)) return 2;
    SpsaState start;
    start.settings.iterations = std::max(1, std::atoi(a.get("iterations", "2000").c_str()));
    start.settings.seed = unsigned(std::atoi(a.get("seed", "1").c_str()));
    start.settings.rEnd = std::atof(a.get("r-end", "0.002").c_str());
    // Describes the conditions the games are played under, for example "tc 10+0.5 openings 500
    // resign 0 draw -1", followed by the extra engine options. It is stored with the settings
    // passed to runSpsa. A new flag that changes how games are played belongs in this text too.
    std::string game = a.has("tc")      ? "tc " + a.get("tc")
                       : a.has("depth") ? "depth " + a.get("depth")
                                        : "nodes " + a.get("nodes");
    game += " openings " + std::to_string(openings.size()) + " resign " +
            std::to_string(control.resignScore) + " draw " + std::to_string(control.drawScore);
    for (const std::string& o : a.all("option")) game += " option " + o;
    start.settings.game = game;
    const eng::SearchParams defaults;
    for (int i = 0; i < eng::PARAM_COUNT; ++i) {
        const eng::Tunable& p = eng::TUNABLES[i];
        // The starting value is read from a default-constructed SearchParams through the member
        // pointer in the table. The order of TUNABLES fixes the index of a parameter, and the
        // value lists in SpsaPair are read by that same index below.
        start.params.push_back({p.name, double(defaults.*(p.field)), p.min, p.max, double(p.step)});
    }
    const EngineConfig config{"", a.get("engine"), a.all("option")};
    // Plays one pair of games, plus against minus, and returns the point difference from plus's
    // view, or nullopt when a game could not be played. runSpsa receives it as a callback together
    // with the thread count, so what it captures by reference is read and not modified.
    auto games = [&](const SpsaPair& pair, int k) -> std::optional<double> {
        // Each game thread keeps its two engines running from pair to pair.
        thread_local Player sides[2];
        const std::vector<int>* values[2] = {&pair.plus, &pair.minus};
        for (int s = 0; s < 2; ++s) {
            sides[s].config.command = config.command;
            sides[s].config.name = s == 0 ? "plus" : "minus";
            std::vector<std::string> options = config.options;
            // Tuned values go after the user's options, as "name=value" with integer values. The
            // list is rebuilt for both sides on each call because the perturbed values differ from
            // pair to pair while the engines stay up.
            for (size_t i = 0; i < start.params.size(); ++i)
                options.push_back(start.params[i].name + "=" + std::to_string((*values[s])[i]));
            sides[s].setOptions(options);
        }
        const std::string& fen = openings[pair.openingDraw % openings.size()];
        double plusPoints2 = 0;
        for (int g = 0; g < 2; ++g) {
            // Plus has white in the first game and black in the second, from the same opening, so
            // the advantage of the first move affects both sides alike.
            GameResult r = playGame(sides[g], sides[1 - g], fen, control, "spsa", k + 1);
            // A game that was not really played says nothing about the parameters, so the whole
            // pair is given up instead of being scored from one game or from a default result.
            if (r.result == "*" || r.reason.find("did not start") != std::string::npos)
                return std::nullopt;
            // Sums half points for plus over both games, from 0 to 4. A win and a draw give 2 + 1
            // = 3, and the return value is 3 - 2 = 1, that is 1.5 points against 0.5.
            plusPoints2 += g == 0 ? r.whitePoints2 : 2 - r.whitePoints2;
        }
        // Points of plus minus those of minus: (p - (2 - p)) with p = plusPoints2 / 2.
        return plusPoints2 - 2;
    };
    const int threads = std::clamp(std::atoi(a.get("threads", "1").c_str()), 1, 64);
    return runSpsa(start, a.get("state"), threads, games);
}

// Random plausible openings: each ply picks among the moves a short search keeps close to the
// best, and the final position must be balanced in a deeper search.
int cmdOpenings(const Args& a) {
    using namespace eng;
    if (!a.has("out")) {
        std::fprintf(stderr, "--out is needed\n%s", USAGE);
        return 2;
    }
    const int count = std::max(1, std::atoi(a.get("count", "200").c_str()));
    const int plies = std::clamp(std::atoi(a.get("plies", "8").c_str()), 1, 40);
    const int depth = std::clamp(std::atoi(a.get("depth", "10").c_str()), 1, 30);
    const int maxEval = std::atoi(a.get("max-eval", "50").c_str());
    // The generator is the source of randomness in the move choice, and the loop runs on a single
    // thread, so one seed gives one sequence of draws.
    std::mt19937_64 rng(std::strtoull(a.get("seed", "1").c_str(), nullptr, 10));
    TranspositionTable tt(16);
    SearchSignals signals;
    Searcher searcher(tt, signals);
    searcher.clearHistory();
    auto silent = [](const std::string&) {};
    // Searches to a fixed depth and discards the info lines. The score is from the view of the
    // side to move in p.
    auto scoreOf = [&](const Position& p, int d) {
        Limits lim;
        lim.depth = d;
        return searcher.run(p, lim, silent, Searcher::Clock::now()).score;
    };
    std::vector<std::string> out;
    std::vector<Key> seen;
    int attempts = 0;
    // The attempt limit ends the loop when the filters reject too much: with a count of 200 it
    // gives up after 10000 attempts and writes what it has found.
    while (int(out.size()) < count && attempts < count * 50) {
        ++attempts;
        Position pos;
        bool ok = true;
        for (int ply = 0; ply < plies && ok; ++ply) {
            MoveList list;
            generateLegal<GEN_ALL>(pos, list);
            std::vector<std::pair<int, Move>> scored;
            int best = -VALUE_INF;
            for (Move m : list) {
                pos.makeMove(m);
                // After makeMove the opponent is to move, so the score is negated to get the view
                // of the side choosing. The move is taken back before the next one is tried.
                int s = -scoreOf(pos, 4);
                pos.unmakeMove(m);
                scored.push_back({s, m});
                best = std::max(best, s);
            }
            std::vector<Move> good;
            // Keeps the moves within 40 of the best score: with a best of 30, a move at -10 stays
            // and one at -11 goes. The best move itself qualifies, so good is empty only when
            // there was no legal move, and the attempt is then dropped.
            for (auto& [s, m] : scored)
                if (s >= best - 40) good.push_back(m);
            if (good.empty())
                ok = false;
            else
                pos.makeMove(good[rng() % good.size()]);
        }
        // Comparing position keys also catches the same position reached by another move order. It
        // comes before the balance check because that search is deeper and costs more.
        if (!ok || std::find(seen.begin(), seen.end(), pos.key()) != seen.end()) continue;
        MoveList list;
        generateLegal<GEN_ALL>(pos, list);
        // A final position without legal moves is rejected before it is searched. The absolute
        // value makes the limit the same whichever side is to move.
        if (!list.size || std::abs(scoreOf(pos, depth)) > maxEval) continue;
        seen.push_back(pos.key());
        out.push_back(pos.fen());
        std::fprintf(stderr, "\r%zu/%d openings", out.size(), count);
    }
    std::fprintf(stderr, "\n");
    std::ofstream f(a.get("out"));
    for (auto& s : out) f << s << "\n";
    std::printf("wrote %zu balanced openings (|score| <= %d at depth %d) to %s\n", out.size(),
                maxEval, depth, a.get("out").c_str());
    return out.empty() ? 1 : 0;
}

// Runs a test suite: "bm" moves solve a position, "c8"/"c9" give points per move.
int cmdEpd(const Args& a) {
    using namespace eng;
    if (!a.has("engine") || !a.has("file")) {
        std::fprintf(stderr, "--engine and --file are needed\n%s", USAGE);
        return 2;
    }
    std::vector<FileLine> lines = readLines(a.get("file"));
    const int movetime = std::max(1, std::atoi(a.get("movetime", "1000").c_str()));
    const int concurrency = std::clamp(std::atoi(a.get("concurrency", "1").c_str()), 1, 64);
    EngineConfig config{"engine", a.get("engine"), a.all("option")};
    std::mutex lock;
    std::atomic<size_t> next{0};
    int solved = 0, points = 0, maxPoints = 0, total = 0;
    std::vector<std::string> failed;
    // Reads one operation of an EPD line. From a line containing ' bm Nf3; id "a.1";' the key bm
    // gives Nf3 and id gives a.1 without its quotes. The key must have a space on both sides, and
    // p skips it and both spaces. A missing key gives an empty string; a missing terminator gives
    // the rest of the line.
    auto field = [](const std::string& line, const std::string& key) {
        auto p = line.find(" " + key + " ");
        if (p == std::string::npos) return std::string();
        p += key.size() + 2;
        if (line[p] == '"') {
            auto e = line.find('"', p + 1);
            return line.substr(p + 1, e - p - 1);
        }
        return line.substr(p, line.find(';', p) - p);
    };
    auto worker = [&]() {
        Player player;
        player.config = config;
        for (;;) {
            size_t i = next++;
            if (i >= lines.size()) return;
            const std::string& line = lines[i].text;
            std::string fen = fenOf(line);
            Position pos;
            // A line whose position is refused is skipped before total is incremented, so it does
            // not lower the solved ratio.
            if (!pos.setFen(fen)) continue;
            std::string bestLine;
            // Called for each position, not just the first, because a timeout below stops the
            // process and it has to be started again before the next search.
            if (!player.ready()) return;
            player.process.send("position fen " + fen);
            player.process.send("go movetime " + std::to_string(movetime));
            // The engine gets five seconds beyond its thinking time before it is treated as
            // unresponsive.
            bool ok = player.process.waitFor("bestmove", movetime + 5000, &bestLine);
            std::string move;
            if (ok) {
                // The first read takes the word "bestmove" and the second overwrites it with the
                // move. After a timeout move stays empty, and the position still counts in total
                // as one attempted.
                std::istringstream in(bestLine);
                in >> move >> move;
            } else {
                player.process.stop();
            }
            Move played = pos.parseMove(move);
            std::string id = field(line, "id");
            std::lock_guard<std::mutex> g(lock);
            ++total;
            std::string c9 = field(line, "c9"), c8 = field(line, "c8");
            if (!c9.empty() && !c8.empty()) {
                std::istringstream mv(c9), pt(c8);
                std::string m;
                int p = 0, got = 0, best = 0;
                // c9 lists moves and c8 their points in the same order, read in step until either
                // runs out. With c9 "e2e4 d2d4" and c8 "10 6", playing d2d4 earns 6 of a possible
                // 10 and is not counted as solved. Moves are compared as text, so c9 has to use
                // the engine's coordinate form.
                while (mv >> m && pt >> p) {
                    if (m == move) got = p;
                    best = std::max(best, p);
                }
                points += got;
                maxPoints += best;
                if (got == best) ++solved;
            } else {
                std::istringstream bm(field(line, "bm"));
                bool hit = false;
                // A bm field may name several moves and matching one is enough. The test of played
                // comes first so that a missing or unreadable answer cannot match a SAN move that
                // also failed to parse.
                for (std::string san; bm >> san;) hit |= played && parseSan(pos, san) == played;
                if (hit)
                    ++solved;
                else
                    failed.push_back(id + " played " + move + ", expected " + field(line, "bm"));
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < concurrency; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    for (auto& f : failed) std::printf("missed %s\n", f.c_str());
    std::printf("%s: solved %d of %d at %d ms per position", a.get("file").c_str(), solved, total,
                movetime);
    // A suite with bm moves alone has no points, and skipping this part also avoids a division by
    // zero.
    if (maxPoints)
        std::printf(", points %d of %d (%.1f%%)", points, maxPoints, 100.0 * points / maxPoints);
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    Args a;
    if (!parseArgs(argc, argv, a)) return 2;
    std::string cmd = argv[1];
    if (cmd == "play") return cmdPlay(a);
    if (cmd == "openings") return cmdOpenings(a);
    if (cmd == "epd") return cmdEpd(a);
    if (cmd == "spsa") return cmdSpsa(a);
    // For datagen, mistakes and train the required flags are part of the condition, so leaving one
    // out falls through to the usage text at the end. The four commands above check their own
    // flags and print a specific message.
    if (cmd == "datagen" && a.has("openings") && a.has("out")) {
        DatagenOptions o;
        o.openingsFile = a.get("openings");
        o.outDir = a.get("out");
        o.games = std::max(1, std::atoi(a.get("games", "1000").c_str()));
        o.nodes = std::max(1, std::atoi(a.get("nodes", "6000").c_str()));
        o.threads = std::clamp(std::atoi(a.get("threads", "1").c_str()), 1, 64);
        o.seed = unsigned(std::atoi(a.get("seed", "1").c_str()));
        o.chunkGames = std::clamp(std::atoi(a.get("chunk", "100").c_str()), 1, 100000);
        return generateData(o);
    }
    if (cmd == "mistakes" && a.has("pgn"))
        return analyseMistakes(a.get("pgn"), a.get("player"),
                               std::clamp(std::atoi(a.get("depth", "12").c_str()), 2, 30),
                               std::clamp(std::atoi(a.get("threads", "1").c_str()), 1, 64));
    if (cmd == "train" && a.has("data") && a.has("out")) {
        TrainOptions o;
        o.dataFiles = a.all("data");
        o.outFile = a.get("out");
        o.hidden = std::atoi(a.get("hidden", "128").c_str());
        // A width outside the range or off the step is refused instead of being clamped like the
        // other numbers, so the network does not silently get a different size from the one asked
        // for.
        if (o.hidden < eng::nnue::WIDTH_STEP || o.hidden > eng::nnue::MAX_HIDDEN ||
            o.hidden % eng::nnue::WIDTH_STEP) {
            std::fprintf(stderr, "--hidden must be a multiple of %d up to %d\n",
                         eng::nnue::WIDTH_STEP, eng::nnue::MAX_HIDDEN);
            return 2;
        }
        o.epochs = std::max(1, std::atoi(a.get("epochs", "30").c_str()));
        o.lambda = std::clamp(std::atof(a.get("lambda", "0.6").c_str()), 0.0, 1.0);
        o.learningRate = std::atof(a.get("lr", "0.001").c_str());
        o.batchSize = std::max(1, std::atoi(a.get("batch", "16384").c_str()));
        o.threads = std::clamp(std::atoi(a.get("threads", "4").c_str()), 1, 64);
        o.seed = unsigned(std::atoi(a.get("seed", "1").c_str()));
        // Mirroring is on by default and a value other than exactly "0" leaves it on.
        o.mirror = a.get("mirror", "1") != "0";
        return trainNetwork(o);
    }
    std::fputs(USAGE, stderr);
    return 2;
}
