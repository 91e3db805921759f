/*
 * Tunes engine values by playing pairs of games between two opposite perturbations of them. A
 * worker draws a pair from the current values, plays it through the caller's function, then
 * applies the result and saves the state. The values, the iteration counters and the failure flag
 * are shared by the workers and touched only under one lock, which is released while games are
 * played. The state also goes through a text form that is checked on reading, so that a run can be
 * resumed.
 */
#include "tools/match/spsa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace match {

namespace {

// The usual exponents of the schedules: the learning rate falls as (A + k)^-0.602 with A a
// tenth of the run, the perturbation as k^-0.101.
constexpr double LEARNING_DECAY = 0.602, PERTURBATION_DECAY = 0.101, STABILITY_SHARE = 0.1;

// The last iteration, k = iterations - 1, gives a ratio of 1 and so exactly p.step. Earlier ones
// are wider: with 2000 iterations the first uses 2000^0.101, about 2.16 times the step.
double perturbation(const SpsaSettings& s, const SpsaParam& p, int k) {
    return p.step * std::pow(double(s.iterations) / (k + 1), PERTURBATION_DECAY);
}

int rounded(const SpsaParam& p, double v) { return std::clamp(int(std::lround(v)), p.min, p.max); }

const char* const HEADER = "spsa 1";

}  // namespace

SpsaPair spsaPair(const SpsaState& s, int k) {
    // Seeding from the run's seed and k makes the signs and the opening draw of an iteration the
    // same whichever thread plays it and after a resume. They are drawn in the order of the
    // parameters, so reordering those changes the signs.
    std::seed_seq seq{s.settings.seed, unsigned(k)};
    std::mt19937_64 rng(seq);
    SpsaPair pair;
    for (const SpsaParam& p : s.params) {
        const int sign = rng() & 1 ? 1 : -1;
        const double c = perturbation(s.settings, p, k);
        pair.sign.push_back(sign);
        pair.plus.push_back(rounded(p, p.value + sign * c));
        pair.minus.push_back(rounded(p, p.value - sign * c));
    }
    pair.openingDraw = unsigned(rng() >> 32);
    return pair;
}

void spsaUpdate(SpsaState& s, const SpsaPair& pair, int k, double result) {
    const double n = s.settings.iterations, a = STABILITY_SHARE * n;
    // Falls to 1 at the last iteration. With 2000 iterations a is 200, so the first one gets (2200
    // / 201)^0.602, about 4.2 times the final rate.
    const double decay = std::pow((a + n) / (a + k + 1), LEARNING_DECAY);
    for (size_t i = 0; i < s.params.size(); ++i) {
        SpsaParam& p = s.params[i];
        // The score difference over the perturbation, times a learning rate that falls to
        // rEnd steps squared at the end of the run.
        const double c = perturbation(s.settings, p, k);
        const double rate = s.settings.rEnd * p.step * p.step * decay;
        // A positive result moves the value the way plus was pushed, a negative one the other way,
        // and 0 leaves it. At the last iteration with rEnd 0.002, step 10 and result 2 the move is
        // 0.002 * 100 * 2 / 10 = 0.04.
        p.value += rate * result / c * pair.sign[i];
        // The parser refuses a value outside its range, so this also keeps the saved state
        // readable.
        p.value = std::clamp(p.value, double(p.min), double(p.max));
    }
}

std::string spsaStateText(const SpsaState& s) {
    std::string t = std::string(HEADER) + "\n";
    char buf[256];
    // 17 significant digits bring a double back exactly, which the equality tests on resuming rely
    // on.
    std::snprintf(buf, sizeof buf, "iterations %d\nseed %u\nr-end %.17g\n", s.settings.iterations,
                  s.settings.seed, s.settings.rEnd);
    t += buf;
    t += "game " + s.settings.game + "\n";
    t += "iteration " + std::to_string(s.iteration) + "\n";
    for (const SpsaParam& p : s.params) {
        std::snprintf(buf, sizeof buf, "param %s %.17g %d %d %.17g\n", p.name.c_str(), p.value,
                      p.min, p.max, p.step);
        t += buf;
    }
    return t;
}

bool parseSpsaState(const std::string& text, SpsaState& s, std::string& error) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != HEADER) {
        error = "not a state file";
        return false;
    }
    // Filled apart from s, which stays untouched when any line is refused.
    SpsaState r;
    int number = 1;
    bool sawIterations = false, sawIteration = false;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream f(line);
        std::string key;
        f >> key;
        bool ok = true;
        if (key == "iterations") {
            ok = bool(f >> r.settings.iterations) && r.settings.iterations > 0;
            sawIterations = true;
        } else if (key == "seed") {
            ok = bool(f >> r.settings.seed);
        } else if (key == "r-end") {
            ok = bool(f >> r.settings.rEnd) && std::isfinite(r.settings.rEnd);
        } else if (key == "game") {
            // Takes the rest of the line, spaces included, so nothing is left over for the check
            // for extra words below.
            std::getline(f >> std::ws, r.settings.game);
        } else if (key == "iteration") {
            ok = bool(f >> r.iteration) && r.iteration >= 0;
            sawIteration = true;
        } else if (key == "param") {
            SpsaParam p;
            // The step must be positive because the update divides by the perturbation made from
            // it.
            ok = bool(f >> p.name >> p.value >> p.min >> p.max >> p.step) && p.min <= p.max &&
                 std::isfinite(p.value) && p.value >= p.min && p.value <= p.max &&
                 std::isfinite(p.step) && p.step > 0;
            r.params.push_back(p);
        } else {
            // Blank lines pass; an unknown key is an error.
            ok = key.empty();
        }
        std::string rest;
        if (!ok || f >> rest) {
            error = "line " + std::to_string(number) + " unreadable: " + line;
            return false;
        }
    }
    // A missing seed or r-end keeps its default here, and it is the comparison with the new run
    // that would notice a difference.
    if (!sawIterations || !sawIteration || r.params.empty()) {
        error = "incomplete";
        return false;
    }
    s = r;
    return true;
}

namespace {

// Leaves out the iteration and the current values, since those are what a run changes. Parameters
// must come in the same order, as they are compared by position.
bool sameRun(const SpsaState& a, const SpsaState& b) {
    if (a.settings.iterations != b.settings.iterations || a.settings.seed != b.settings.seed ||
        a.settings.rEnd != b.settings.rEnd || a.settings.game != b.settings.game ||
        a.params.size() != b.params.size())
        return false;
    for (size_t i = 0; i < a.params.size(); ++i) {
        const SpsaParam &p = a.params[i], &q = b.params[i];
        if (p.name != q.name || p.min != q.min || p.max != q.max || p.step != q.step) return false;
    }
    return true;
}

// Through a new file renamed over the old one, so that a run stopped while writing keeps the
// last whole state.
bool saveState(const std::string& path, const SpsaState& s) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << spsaStateText(s);
        // Flushing first shows a failed write while the old state is still in place; the stream is
        // then closed before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return !ec;
}

// " Name=Value" for each value, to a tenth or rounded as the engine takes it.
std::string valuesText(const SpsaState& s, bool asOptions) {
    std::string t;
    char buf[96];
    for (const SpsaParam& p : s.params) {
        if (asOptions)
            std::snprintf(buf, sizeof buf, " %s=%d", p.name.c_str(), rounded(p, p.value));
        else
            std::snprintf(buf, sizeof buf, " %s=%.1f", p.name.c_str(), p.value);
        t += buf;
    }
    return t;
}

}  // namespace

int runSpsa(const SpsaState& start, const std::string& stateFile, int threads,
            const SpsaGames& games) {
    SpsaState state = start;
    if (std::ifstream in(stateFile); in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!parseSpsaState(text.str(), state, error)) {
            std::fprintf(stderr, "%s: %s\n", stateFile.c_str(), error.c_str());
            return 2;
        }
        if (!sameRun(state, start)) {
            std::fprintf(stderr, "%s was begun with other settings or values:\n%s",
                         stateFile.c_str(), spsaStateText(state).c_str());
            return 2;
        }
        // A new run writes its state before any game, so a path that cannot be written is found at
        // once.
        std::printf("resuming at iteration %d of %d\n", state.iteration, state.settings.iterations);
    } else if (!saveState(stateFile, state)) {
        std::fprintf(stderr, "cannot write %s\n", stateFile.c_str());
        return 2;
    }

    std::mutex lock;
    // Iterations handed out, while state.iteration counts results applied; with several threads
    // next runs ahead of it.
    int next = state.iteration;
    bool failed = false;
    int wins = 0, losses = 0, draws = 0;  // of plus, pair by pair
    auto worker = [&]() {
        for (;;) {
            std::unique_lock<std::mutex> g(lock);
            if (failed || next >= state.settings.iterations) return;
            const int k = next++;
            // Made under the lock, since it reads values that other workers update.
            const SpsaPair pair = spsaPair(state, k);
            g.unlock();
            const std::optional<double> result = games(pair, k);
            g.lock();
            if (!result) {
                std::fprintf(stderr, "iteration %d: the games could not be played\n", k + 1);
                // Stops new pairs only: workers still playing apply and save their results before
                // they see the flag.
                failed = true;
                return;
            }
            // Uses the k the pair was drawn with, because pairs can finish out of order and the
            // step sizes must match that draw.
            spsaUpdate(state, pair, k, *result);
            ++state.iteration;
            (*result > 0 ? wins : *result < 0 ? losses : draws)++;
            if (!saveState(stateFile, state)) {
                std::fprintf(stderr, "cannot write %s\n", stateFile.c_str());
                failed = true;
                return;
            }
            std::printf("iteration %d/%d pair %+.1f  plus +%d -%d =%d\n", state.iteration,
                        state.settings.iterations, *result, wins, losses, draws);
            if (state.iteration % 20 == 0 || state.iteration == state.settings.iterations)
                std::printf("values%s\n", valuesText(state, false).c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < std::max(1, threads); ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    std::printf("after %d iterations:%s\noptions:%s\n", state.iteration,
                valuesText(state, false).c_str(), valuesText(state, true).c_str());
    return failed ? 1 : 0;
}

}  // namespace match
