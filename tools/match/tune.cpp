/*
 * Makes training positions by letting the engine play itself, and fits the hand-written
 * evaluation's weights to game results. generateData writes lines of position, result and white's
 * search score; tuneWeights reads such lines but uses only the position and the result. It reduces
 * each position to the counts of its evaluation terms, so that the evaluation is a weighted sum
 * which can be computed and differentiated without the board. The fitted pairs are written as
 * source text in the order of the terms, which the group table and the list of single names must
 * follow.
 */
#include "tune.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "evaluate.h"
#include "movegen.h"
#include "search.h"

namespace match {

using namespace eng;

int generateData(const std::string& openingsFile, const std::string& outFile, int games,
                 int nodes, int threads, unsigned seed) {
    std::vector<std::string> openings;
    {
        std::ifstream in(openingsFile);
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '#') openings.push_back(l);
    }
    // A missing or empty openings file falls back to the normal starting position.
    if (openings.empty()) openings.push_back("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    std::ofstream out(outFile);
    std::mutex lock;
    std::atomic<int> next{0}, positions{0};
    auto worker = [&](unsigned id) {
        // Every worker has its own table, searcher and random numbers; the workers share only the
        // two counters, the openings and the locked output.
        TranspositionTable tt(8);
        SearchSignals signals;
        Searcher searcher(tt, signals);
        std::mt19937 rng(seed * 7919u + id);
        auto silent = [](const std::string&) {};
        for (;;) {
            // The atomic counter hands each game number to one worker, so faster workers simply
            // play more games.
            int g = next++;
            if (g >= games) return;
            Position pos;
            pos.setFen(openings[rng() % openings.size()]);
            // A few random plies make every game different.
            for (int i = 0; i < 2; ++i) {
                MoveList l;
                generateLegal<GEN_ALL>(pos, l);
                if (!l.size) break;
                pos.makeMove(l.moves[rng() % l.size]);
            }
            // Nothing learned in the previous game may influence the searches of this one.
            tt.clear();
            searcher.clearHistory();
            std::vector<std::pair<std::string, int>> fens;  // position, white's search score
            // Negative means undecided; otherwise 1, 0.5 or 0 from white's side.
            double result = -1;
            int decisive = 0;
            for (int ply = 0; ply < 400 && result < 0; ++ply) {
                MoveList l;
                generateLegal<GEN_ALL>(pos, l);
                // Tested before the draw rules, so that a mate on the board counts as a win. In
                // check the side to move has lost: 0 for white to move, 1 for black.
                if (!l.size) {
                    result = pos.inCheck() ? (pos.sideToMove() == WHITE ? 0.0 : 1.0) : 0.5;
                    break;
                }
                if (pos.isDraw(0) || pos.insufficientMaterial()) {
                    result = 0.5;
                    break;
                }
                Limits lim;
                lim.nodes = uint64_t(nodes);
                SearchResult r = searcher.run(pos, lim, silent, Searcher::Clock::now());
                int whiteScore = pos.sideToMove() == WHITE ? r.score : -r.score;
                // Counts plies in a row: one score below 1000 starts the count again, and the
                // sixth in a row ends the game for the side ahead.
                decisive = std::abs(whiteScore) >= 1000 ? decisive + 1 : 0;
                if (decisive >= 6) {
                    result = whiteScore > 0 ? 1.0 : 0.0;
                    break;
                }
                // Positions in check, with a tactical best move or with a score of 2000 or more
                // are played on but not recorded.
                if (!pos.inCheck() && !pos.isTactical(r.best) && std::abs(r.score) < 2000)
                    fens.push_back({pos.fen(), whiteScore});
                pos.makeMove(r.best);
            }
            // A game still open after 400 plies counts as a draw.
            if (result < 0) result = 0.5;
            // Positions wait in fens until the result is known, as each line carries it; the lock
            // then keeps the lines of one game together.
            std::lock_guard<std::mutex> guard(lock);
            for (auto& [fen, score] : fens) out << fen << ";" << result << ";" << score << "\n";
            positions += int(fens.size());
            if ((g + 1) % 100 == 0)
                std::fprintf(stderr, "%d games, %d positions\n", g + 1, positions.load());
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(worker, unsigned(i));
    for (auto& t : pool) t.join();
    std::printf("wrote %d positions of %d games to %s\n", positions.load(), games, outFile.c_str());
    return 0;
}

namespace {

// One position reduced to what evalOf needs: the terms with a non-zero count, the game phase and
// the endgame scale.
struct Sample {
    std::vector<std::pair<int16_t, int16_t>> coef;  // term, count
    int phase, scale;
    float result;
};

struct Group {
    const char* name;
    int start, count, perLine;
};

// Each row covers count terms from start on. Its place in this table decides where the weights
// land in the written file.
const Group GROUPS[] = {
    {"PST pawn", evalterms::PST, 64, 8},
    {"PST knight", evalterms::PST + 64, 64, 8},
    {"PST bishop", evalterms::PST + 128, 64, 8},
    {"PST rook", evalterms::PST + 192, 64, 8},
    {"PST queen", evalterms::PST + 256, 64, 8},
    {"PST king", evalterms::PST + 320, 64, 8},
    {"MATERIAL", evalterms::MATERIAL, 6, 6},
    {"MOBILITY pawn", evalterms::MOBILITY, 28, 7},
    {"MOBILITY knight", evalterms::MOBILITY + 28, 28, 7},
    {"MOBILITY bishop", evalterms::MOBILITY + 56, 28, 7},
    {"MOBILITY rook", evalterms::MOBILITY + 84, 28, 7},
    {"MOBILITY queen", evalterms::MOBILITY + 112, 28, 7},
    {"MOBILITY king", evalterms::MOBILITY + 140, 28, 7},
    {"PASSED", evalterms::PASSED, 8, 8},
    {"PASSER_FREE", evalterms::PASSER_FREE, 8, 8},
    {"PASSER_SAFE_STOP", evalterms::PASSER_SAFE_STOP, 8, 8},
    {"PASSER_BLOCKED", evalterms::PASSER_BLOCKED, 8, 8},
    {"PASSER_THEIR_KING", evalterms::PASSER_THEIR_KING, 8, 8},
    {"PASSER_OWN_KING", evalterms::PASSER_OWN_KING, 8, 8},
};
const char* const SINGLE_NAMES[] = {
    "BISHOP_PAIR", "ROOK_OPEN", "ROOK_SEMI_OPEN", "ROOK_SEVENTH", "DOUBLED", "ISOLATED",
    "BACKWARD", "PHALANX", "SUPPORTED", "KNIGHT_OUTPOST", "BISHOP_OUTPOST", "THREAT_BY_PAWN",
    "THREAT_BY_MINOR", "THREAT_BY_ROOK", "HANGING", "TEMPO", "SHIELD_MISSING",
    "SHIELD_ADVANCED", "SHIELD_FAR", "KING_OPEN_FILE", "KING_SEMI_OPEN_FILE", "KING_DANGER",
    "KING_ATTACK"};
// Stops the build when a single term is added without a name; it checks the number of names, not
// their order.
static_assert(evalterms::BISHOP_PAIR + sizeof(SINGLE_NAMES) / sizeof(SINGLE_NAMES[0]) ==
              evalterms::COUNT);

double evalOf(const Sample& s, const std::vector<double>& mg, const std::vector<double>& eg) {
    double m = 0, e = 0;
    for (auto [i, c] : s.coef) {
        m += mg[i] * c;
        e += eg[i] * c;
    }
    // Phase 24 is pure middlegame, 0 pure endgame, and scale 64 leaves the endgame part whole.
    // With m 30, e 60, phase 12 and scale 32 this is (30 * 12 + 60 * 0.5 * 12) / 24 = 30.
    return (m * s.phase + e * s.scale / 64.0 * (24 - s.phase)) / 24.0;
}

// Expected score for an evaluation e: with k 1, e = 400 gives 10 / 11, about 0.91. A larger k
// makes the curve steeper.
double sigmoid(double k, double e) { return 1.0 / (1.0 + std::pow(10.0, -k * e / 400.0)); }

double loss(const std::vector<Sample>& data, double k, const std::vector<double>& mg,
            const std::vector<double>& eg) {
    double sum = 0;
    for (const auto& s : data) {
        double d = s.result - sigmoid(k, evalOf(s, mg, eg));
        sum += d * d;
    }
    // Needs at least one sample; tuneWeights returns early when there is none.
    return sum / double(data.size());
}

}  // namespace

int tuneWeights(const std::string& dataFile, const std::string& outFile, int epochs, double l2) {
    std::vector<Sample> data;
    std::ifstream in(dataFile);
    for (std::string line; std::getline(in, line);) {
        auto semi = line.find(';');
        if (semi == std::string::npos) continue;
        Position pos;
        if (!pos.setFen(line.substr(0, semi))) continue;
        evalterms::Trace t;
        if (!evalterms::trace(pos, t)) continue;
        Sample s;
        // Terms with a zero count add nothing to the evaluation or the gradient, so leaving them
        // out only saves time.
        for (int i = 0; i < evalterms::COUNT; ++i)
            if (t.coef[i]) s.coef.push_back({int16_t(i), t.coef[i]});
        s.phase = t.phase;
        s.scale = t.scale;
        // stof stops at the second semicolon, so the search score behind it is ignored.
        s.result = std::stof(line.substr(semi + 1));
        data.push_back(std::move(s));
    }
    if (data.empty()) {
        std::fprintf(stderr, "no positions in %s\n", dataFile.c_str());
        return 1;
    }
    const int n = evalterms::COUNT;
    std::vector<double> mg(n), eg(n);
    for (int i = 0; i < n; ++i) {
        mg[i] = evalterms::weights[i].mg;
        eg[i] = evalterms::weights[i].eg;
    }
    const std::vector<double> mg0 = mg, eg0 = eg;
    // Terms seen in few positions keep their weights: the fit would only learn noise there.
    std::vector<int> seen(n, 0);
    for (const auto& s : data)
        for (auto [i, c] : s.coef) ++seen[i];
    // One percent of the positions, but at least 200: 10000 positions need 200, 50000 need 500.
    const int minSeen = std::max<int>(200, int(data.size() / 100));
    int frozen = 0;
    for (int i = 0; i < n; ++i) frozen += seen[i] < minSeen;
    double k = 1.0, best = 1e9;
    // K is fitted to the starting weights and then held. It multiplies the evaluation just as a
    // common factor on all weights would, so fitting both together would leave their size open.
    for (double kk = 0.3; kk <= 2.5; kk += 0.05) {
        double l = loss(data, kk, mg, eg);
        if (l < best) best = l, k = kk;
    }
    std::printf("%zu positions, K %.2f, loss %.6f, %d of %d terms frozen\n", data.size(), k, best,
                frozen, n);
    // Full-batch Adam on the mean squared error of the predicted result.
    std::vector<double> m1(2 * n), m2(2 * n), grad(2 * n);
    // Adam's first step is about lr whatever the gradient's size, so weights move by roughly one
    // unit at first.
    const double lr = 1.0, b1 = 0.9, b2 = 0.999;
    for (int epoch = 1; epoch <= epochs; ++epoch) {
        std::fill(grad.begin(), grad.end(), 0.0);
        for (const auto& s : data) {
            double p = sigmoid(k, evalOf(s, mg, eg));
            // Derivative of the squared error with respect to the evaluation. With result 1, p 0.5
            // and k 1 it is about -0.0014, so the step raises the evaluation.
            double g = -2 * (s.result - p) * p * (1 - p) * k * std::log(10.0) / 400.0;
            // Splits the gradient by the same phase and scale factors as evalOf; a change to one
            // needs the same change in the other.
            double gm = g * s.phase / 24.0, ge = g * (24 - s.phase) / 24.0 * s.scale / 64.0;
            for (auto [i, c] : s.coef) {
                grad[i] += gm * c;
                grad[n + i] += ge * c;
            }
        }
        for (int j = 0; j < 2 * n; ++j) {
            // The first n entries are middlegame weights and the next n endgame weights, so j % n
            // finds the term for both halves.
            if (seen[j % n] < minSeen) continue;
            // The l2 term pulls towards the starting weights, against drift along correlated terms.
            double w = j < n ? mg[j] - mg0[j] : eg[j - n] - eg0[j - n];
            // The data part is a mean, so the strength of l2 does not depend on the number of
            // positions.
            double g = grad[j] / double(data.size()) + l2 * w;
            m1[j] = b1 * m1[j] + (1 - b1) * g;
            m2[j] = b2 * m2[j] + (1 - b2) * g * g;
            // There is one update per epoch, so epoch serves as Adam's step count; it must start
            // at 1, as 0 would make the divisors zero.
            double mh = m1[j] / (1 - std::pow(b1, epoch)), vh = m2[j] / (1 - std::pow(b2, epoch));
            double step = lr * mh / (std::sqrt(vh) + 1e-8);
            if (j < n) mg[j] -= step;
            else eg[j - n] -= step;
        }
        if (epoch % 50 == 0 || epoch == epochs)
            std::printf("epoch %d loss %.6f\n", epoch, loss(data, k, mg, eg));
    }
    // The king's material is not a term; keep it at zero.
    mg[evalterms::MATERIAL + int(KING)] = eg[evalterms::MATERIAL + int(KING)] = 0;
    std::ofstream out(outFile);
    out << "// Evaluation weights {middlegame, endgame}, in the order of evalterms::Term.\n"
           "// Written by \"match tune\"; edit by hand only with care.\n";
    auto pair = [&](int i) {
        char buf[32];
        // Weights are fitted as fractions but written as whole numbers, so the last printed loss
        // belongs to the unrounded ones.
        std::snprintf(buf, sizeof buf, "{%ld, %ld},", std::lround(mg[i]), std::lround(eg[i]));
        return std::string(buf);
    };
    for (const Group& g : GROUPS) {
        out << "// " << g.name << "\n";
        for (int i = 0; i < g.count; ++i)
            out << pair(g.start + i) << ((i + 1) % g.perLine == 0 ? "\n" : " ");
    }
    // The single terms fill the rest of the range up to COUNT, one to a line, each with its name
    // as a comment.
    for (int i = evalterms::BISHOP_PAIR; i < n; ++i)
        out << pair(i) << "  // " << SINGLE_NAMES[i - evalterms::BISHOP_PAIR] << "\n";
    std::printf("wrote %s\n", outFile.c_str());
    return 0;
}

}  // namespace match
