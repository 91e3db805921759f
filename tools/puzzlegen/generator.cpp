#include "tools/puzzlegen/generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <thread>

#include "chess/movegen.h"
#include "tools/puzzlegen/analysis.h"
#include "tools/puzzlegen/blunders.h"
#include "tools/puzzlegen/classify.h"
#include "tools/puzzlegen/committer.h"
#include "tools/puzzlegen/endgame_puzzles.h"
#include "tools/puzzlegen/endgame_table.h"
#include "tools/puzzlegen/mate_prover.h"
#include "tools/puzzlegen/proof.h"
#include "tools/puzzlegen/sets.h"
#include "tools/puzzlegen/themes.h"

namespace puzzlegen {

using namespace chess;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kStatusSeconds = 15;

std::atomic<bool> gStop{false};

std::string joinWords(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

void onSignal(int) { gStop = true; }

// How far behind a job the sets full for its proofs are taken, so that the choice does not
// depend on how far the other workers have got.
constexpr int64_t kFullSetsLagJobs = 64;

// The alternatives to a game's move are looked at for every scarce theme while its score is
// this close to even: there a move that throws the game away is a blunder a player could make,
// while in a game already decided most moves win or lose.
constexpr int kOpenGameScore = 200;

// How many times a job's positions are examined before an engine that fails ends the run.
constexpr int kExamineAttempts = 3;

// The examination of one job's positions through one analysing engine.
class Examiner {
  public:
    // The sets full and the positions placed are those of the jobs before `before`.
    Examiner(match::EngineProcess& analyser, std::string analyserCommand,
             const Settings& runSettings, int64_t jobNumber, const Committer& sets, int64_t before)
        : engine(analyser),
          command(std::move(analyserCommand)),
          settings(runSettings),
          job(jobNumber),
          committer(sets),
          asOf(before),
          fullSets(sets.filledBefore(before)),
          matesOnly(runSettings.fourthRecipe(jobNumber) && matesOnlyJob(jobNumber, fullSets)) {}

    // Screens and proves the positions of the job; incomplete when stopped or the engine
    // failed.
    Outcome run(const std::vector<std::string>& fens) {
        // Each job starts from a cleared hash, so that its screening does not depend on which
        // jobs the worker happened to run before.
        if (!(engine.alive() || startAnalyser(engine, command)) || !clearHash(engine)) return o;
        // The positions not to examine again: the game's and the branches examined. Jobs
        // before the third recipe only skip the game's next position.
        const bool third = settings.thirdRecipe(job);
        std::set<std::string> reached;
        if (third)
            for (const std::string& fen : fens) reached.insert(positionKey(fen));
        // A weaker player's other moves cost a job about twenty times the game's own
        // positions and serve only the themed sets: they wait until the plain sets are full.
        const bool alternatives = third && !matesOnly && plainSetsFull();
        for (int index = 0; index < int(fens.size()); ++index) {
            if (gStop) return o;
            Position pos;
            if (!pos.setFen(fens[index])) continue;
            Analysis quick;
            if (!examine(fens[index], pos, index, false, quick)) return o;
            if (!settings.newRecipe(job)) continue;
            // The position the second-best move would have reached, unless the game went there.
            Move m = runnerUpBlunders(quick) ? pos.parseMove(quick.second.pv[0]) : MOVE_NONE;
            if (!third)
                reached = {index + 1 < int(fens.size()) ? positionKey(fens[index + 1]) : ""};
            if (m != MOVE_NONE && !examineBranch(pos, m, index, reached)) return o;
            if (!alternatives) continue;
            // The positions a weaker player's other moves would have reached, where the
            // opponent could have one of the scarce themes (in a game already decided, a
            // sacrifice mate); they serve the themed sets only.
            if (!quick.best.found()) continue;
            const bool open = std::abs(quick.best.value()) <= kOpenGameScore;
            Move played =
                index + 1 < int(fens.size()) ? playedMove(pos, fens[index + 1]) : MOVE_NONE;
            themedOnly = true;
            for (Move alt : plausibleAlternatives(pos, played)) {
                Position next = pos;
                next.makeMove(alt);
                const ThemeHints h = themeHints(next);
                if ((open ? h.any() : h.sacrificeMate) && !examineBranch(pos, alt, index, reached))
                    return o;
            }
            themedOnly = false;
        }
        o.complete = true;
        return o;
    }

  private:
    bool plainSetsFull() const {
        for (const puzzle::SetInfo& s : allSets())
            if (!themedSet(s.set) && !fullSets.count(s.set)) return false;
        return true;
    }

    // Examines the position move m reaches from the game's position at index, unless it was
    // reached before; false when the engine failed.
    bool examineBranch(const Position& from, Move m, int index, std::set<std::string>& reached) {
        Position pos = from;
        pos.makeMove(m);
        const std::string fen = pos.fen();
        if (!reached.insert(positionKey(fen)).second) return true;
        Analysis quick;
        return examine(fen, pos, index, true, quick);
    }

    // The legal move from pos to the position of fen; none when no move gets there.
    static Move playedMove(const Position& pos, const std::string& fen) {
        MoveList legal;
        generateLegal<GEN_ALL>(pos, legal);
        const std::string key = positionKey(fen);
        for (Move m : legal) {
            Position next = pos;
            next.makeMove(m);
            if (positionKey(next.fen()) == key) return m;
        }
        return MOVE_NONE;
    }

    // Screens one position and proves it when it looks like a puzzle; false when the engine
    // failed.
    bool examine(const std::string& fen, const Position& pos, int index, bool branch,
                 Analysis& quick) {
        MoveList legal;
        generateLegal<GEN_ALL>(pos, legal);
        if (legal.size < 2) return true;
        if (isBasicEndgame(pos)) {  // the tables know these exactly
            ++o.positions;
            if (std::optional<Found> f = tablePuzzle(pos, job, index)) o.found.push_back(*f);
            return true;
        }
        Analysis full;
        if (settings.newRecipe(job)) {
            // A position the screen skips keeps this search as its analysis.
            if (!analyse(engine, fen, settings.prescreenNodes, quick)) return fail();
            if (matesOnly) {
                ++o.positions;
                return examineMateOnly(fen, pos, index, branch, quick);
            }
            if (!worthScreening(quick)) {
                ++o.positions;
                return true;
            }
        }
        if (!analyse(engine, fen, settings.screenNodes, quick)) return fail();
        ++o.positions;
        if (!worthProving(quick) || (settings.thirdRecipe(job) && !clearEnough(quick)) ||
            !roomFor(pos, quick))
            return true;
        // A game that repeats an earlier one offers its puzzles again: a position already in a
        // set is never placed twice, so its proof is skipped.
        if (settings.thirdRecipe(job) && committer.placedBefore(positionKey(fen), asOf))
            return true;
        if (settings.thirdRecipe(job) && quick.best.mate > 0) {
            // Every mate a set with room takes the exact search proves alone, but a long one.
            const int longest = longestMateWithRoom(quick.best.mate, fullSets);
            if (longest <= kExactMateMoves)
                return longest == 0 || (settings.fourthRecipe(job) && mateAlreadyWon(pos)) ||
                       examineMate(fen, pos, index, branch, longest);
        }
        // A plain recapture is no puzzle: the screen's key shows one, and nearly always the
        // proving search keeps that key.
        if (settings.fourthRecipe(job) && quick.best.mate <= 0) {
            const Move key = pos.parseMove(quick.best.pv[0]);
            if (key != MOVE_NONE && isPlainRecapture(pos, key)) return true;
        }
        ++o.proofs;
        if (!prove(engine, fen, settings.proveNodes, full)) return fail();
        std::vector<Move> line;
        if (!parseLine(pos, joinWords(full.best.pv), line)) return true;
        return judge(fen, pos, index, branch, line, fittingSets(pos, full, findThemes(pos, line)),
                     full.best.mate > 0 ? full.best.mate : 0, full.stableDepth);
    }

    // A mate the short search shows, in a job that looks for mates alone; false when the engine
    // failed.
    bool examineMateOnly(const std::string& fen, const Position& pos, int index, bool branch,
                         const Analysis& pre) {
        if (pre.best.mate <= 0 || mateAlreadyWon(pos) ||
            committer.placedBefore(positionKey(fen), asOf))
            return true;
        const int longest = longestMateWithRoom(pre.best.mate, fullSets);
        return longest == 0 || longest > kExactMateMoves ||
               examineMate(fen, pos, index, branch, longest);
    }

    // A short mate needs no proving engine search: the exact search finds the shortest mate up
    // to maxMoves, whether its key is unique, and the line.
    bool examineMate(const std::string& fen, const Position& pos, int index, bool branch,
                     int maxMoves) {
        MateSearch s = shortestMate(pos, maxMoves, kMateProofNodes);
        if (s.found != Verdict::Yes || s.keys.size() != 1) return true;
        std::vector<Move> line = mateLine(pos, s.keys[0], s.moves, kMateProofNodes);
        if (line.empty()) return true;
        std::vector<int> sets = provenMateSets(pos, s.moves, findThemes(pos, line));
        if (sets.empty() || !anyRoom(sets)) return true;
        // Easier to harder as for the proven mates: a search from a cleared hash runs as the
        // longer one does up to its budget, so its depth from which the key stays is the same
        // where the key settles within the budget, and past its last depth where it does not.
        Analysis settled;
        if (!prove(engine, fen, settings.screenNodes, settled)) return fail();
        const int depth = settled.best.pv[0] == moveToUci(s.keys[0]) ? settled.stableDepth
                                                                     : settled.best.depth + 1;
        return judge(fen, pos, index, branch, line, sets, s.moves, depth);
    }

    // Keeps a candidate for the sets it fits once it passes the proof of acceptance; false
    // when the engine failed.
    bool judge(const std::string& fen, const Position& pos, int index, bool branch,
               const std::vector<Move>& line, const std::vector<int>& sets, int mate, int depth) {
        if (sets.empty() || !anyRoom(sets)) return true;
        std::vector<std::string> words;
        for (Move m : line) words.push_back(moveToUci(m));
        Found f{{sets[0], job, fen, joinWords(words), mate, depth},
                sets,
                pos.sideToMove(),
                index,
                branch};
        // Every set a candidate fits is proven the same way: mates by the exact search (and a
        // deeper engine search for the long ones), tactics by the deeper engine search.
        Judgement proof = judgePuzzle(engine, command, f.puzzle, {settings.confirmNodes, true});
        if (proof.engineFailed) return fail();
        if (proof.holds) o.found.push_back(f);
        return true;
    }

    // Whether the full search may place the candidate in a set that is not full.
    bool roomFor(const Position& pos, const Analysis& quick) const {
        if (!settings.newRecipe(job)) return true;
        std::vector<Move> line;
        parseLine(pos, joinWords(quick.best.pv), line);
        return anyRoom(candidateSets(quick, findThemes(pos, line)));
    }

    // Whether one of the sets is not full (nor plain, while only themed sets are wanted);
    // always, for the jobs of the first recipe.
    bool anyRoom(const std::vector<int>& sets) const {
        return !settings.newRecipe(job) || std::any_of(sets.begin(), sets.end(), [&](int s) {
            return !fullSets.count(s) && (!themedOnly || themedSet(s));
        });
    }

    bool fail() {
        engine.stop();
        return false;
    }

    match::EngineProcess& engine;
    const std::string command;
    const Settings& settings;
    const int64_t job;
    const Committer& committer;
    const int64_t asOf;
    const std::set<int> fullSets;
    const bool matesOnly;     // the job looks for its game's mates alone
    bool themedOnly = false;  // examining the alternatives to a game's move
    Outcome o;
};

std::vector<std::string> readOpenings(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        Position pos;
        if (!line.empty() && line[0] != '#' && pos.setFen(line)) out.push_back(line);
    }
    return out;
}

}  // namespace

int runGenerator(const RunOptions& options, const Settings& fresh) {
    Progress progress(options.progressDir);
    std::string error;
    if (!progress.open(fresh, error, OpenFor::Run)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const Settings settings = progress.settings();
    const std::vector<std::string> openings = readOpenings(options.openingsFile);
    if (openings.empty()) {
        std::fprintf(stderr, "no openings in %s\n", options.openingsFile.c_str());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    Committer committer(progress);
    std::atomic<int64_t> nextJob{progress.state().games};
    std::atomic<bool> failed{false};
    const int64_t positionsAtStart = progress.state().positions;
    std::fprintf(stderr, "starting at job %lld with %zu puzzles, seed %llu, %d workers\n",
                 static_cast<long long>(nextJob.load()), progress.puzzles().size(),
                 static_cast<unsigned long long>(settings.seed), options.threads);

    auto worker = [&]() {
        GamePlayers players(options.engines);
        match::EngineProcess analyser;
        while (!gStop && !failed && !committer.allFull()) {
            const int64_t job = nextJob++;
            std::mt19937_64 rng = jobRandom(settings.seed, job);
            bool endgames = job % settings.endgameEvery == settings.endgameEvery - 1;
            Outcome o;
            if (endgames) {
                o = basicEndgameJob(rng, job);
            } else {
                std::vector<std::string> fens = players.play(
                    rng, openings,
                    settings.newRecipe(job) ? settings.recipeGameNodes : settings.gameNodes,
                    settings.thirdRecipe(job));
                // The sets full for the proofs are those of jobs well behind, once committed.
                const int64_t fullAsOf = job - kFullSetsLagJobs;
                bool known = !settings.newRecipe(job);
                while (!known && !gStop && !failed)
                    known = committer.committedBefore(fullAsOf, std::chrono::seconds(1));
                if (!known) break;
                // An engine that misses its time (a machine under load) is started again and
                // the job examined afresh: from a cleared hash it comes out the same.
                for (int attempt = 0; attempt < kExamineAttempts && !o.complete && !gStop;
                     ++attempt) {
                    if (attempt > 0)
                        std::fprintf(stderr, "the analysing engine failed on job %lld; again\n",
                                     static_cast<long long>(job));
                    Examiner examiner(analyser, options.engines.stockfish, settings, job, committer,
                                      fullAsOf);
                    o = examiner.run(fens);
                }
            }
            if (!o.complete && !gStop) {
                std::fprintf(stderr, "the analysing engine failed on job %lld\n",
                             static_cast<long long>(job));
                failed = true;
            }
            if (!committer.submit(job, std::move(o))) {
                std::fprintf(stderr, "cannot write to %s\n", options.progressDir.c_str());
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < options.threads; ++i) threads.emplace_back(worker);
    const auto started = Clock::now();
    for (int tick = 0;; ++tick) {
        bool running = !gStop && !failed && !committer.allFull();
        if (options.minutes > 0 && Clock::now() - started >= std::chrono::minutes(options.minutes))
            gStop = true;
        if (!running || gStop) break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (tick % kStatusSeconds == kStatusSeconds - 1)
            std::fprintf(stderr, "%s\n", committer.status(positionsAtStart).c_str());
    }
    gStop = true;
    for (auto& t : threads) t.join();
    std::fprintf(stderr, "%s\n", committer.status(positionsAtStart).c_str());
    return failed ? 1 : 0;
}

}  // namespace puzzlegen
