#include "uci/strength.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace eng {

namespace {

// Measured points between which a rating is interpolated: depth linearly, the node budget and
// the temperature geometrically.
struct Anchor {
    int elo;
    StrengthLevel level;
};
// Up to 1800 a move's budget is at least its candidates' budgets added up, so it never binds;
// from 2000 it keeps the answer within the time of the full search at the app's deepest depth.
constexpr Anchor ANCHORS[] = {
    {600, {1, 2, 2000, 16000, 8, 125}},
    {800, {1, 2, 2000, 16000, 7, 90}},
    {1000, {1, 3, 5000, 40000, 6, 60}},
    {1200, {1, 4, 10000, 80000, 5, 40}},
    {1400, {3, 5, 20000, 160000, 5, 40}},
    {1600, {5, 7, 60000, 300000, 5, 40}},
    {1700, {5, 8, 70000, 350000, 5, 30}},
    {1800, {6, 8, 80000, 400000, 5, 24}},
    {2000, {9, 11, 300000, 400000, 4, 15}},
    {2300, {MAX_PLY, MAX_PLY, 8000000, 8000000, 1, 4}},
    {2400, {MAX_PLY, MAX_PLY, 8000000, 8000000, 1, 1}},
};

// Candidates further below the best than this many temperatures are not worth scoring: their
// chance is below one in a thousand.
constexpr double CUTOFF_TEMPERATURES = 7;

}  // namespace

StrengthLevel Strength::level(int elo) {
    elo = std::clamp(elo, MIN_ELO, MAX_ELO);
    const Anchor* hi = ANCHORS + 1;
    while (hi->elo < elo) ++hi;
    const Anchor* lo = hi - 1;
    const double t = double(elo - lo->elo) / (hi->elo - lo->elo);
    auto geometric = [t](double a, double b) { return a * std::pow(b / a, t); };
    StrengthLevel l;
    auto linear = [t](int a, int b) { return int(std::lround(a + t * (b - a))); };
    l.depth = linear(lo->level.depth, hi->level.depth);
    l.tacticsDepth = linear(lo->level.tacticsDepth, hi->level.tacticsDepth);
    l.nodes = uint64_t(geometric(double(lo->level.nodes), double(hi->level.nodes)));
    l.moveNodes = uint64_t(geometric(double(lo->level.moveNodes), double(hi->level.moveNodes)));
    l.candidates = linear(lo->level.candidates, hi->level.candidates);
    l.temperature = geometric(lo->level.temperature, hi->level.temperature);
    return l;
}

bool Strength::tacticsOnBoard(const Position& pos) {
    if (pos.inCheck()) return true;
    MoveList list;
    generateLegal<GEN_TACTICAL>(pos, list);
    return std::any_of(list.begin(), list.end(), [&](Move m) { return pos.seeGe(m, 0); });
}

int Strength::pick(const std::vector<int>& scores, double temperature, double random) {
    const int best = *std::max_element(scores.begin(), scores.end());
    std::vector<double> weights;
    for (int s : scores) weights.push_back(std::exp((s - best) / temperature));
    double target = random * std::accumulate(weights.begin(), weights.end(), 0.0);
    for (size_t i = 0; i < weights.size(); ++i) {
        if (target < weights[i]) return int(i);
        target -= weights[i];
    }
    return int(std::max_element(scores.begin(), scores.end()) - scores.begin());
}

SearchResult Strength::search(Searcher& searcher, const Position& root, const Limits& given,
                              const SearchSignals& signals,
                              const std::function<void(const std::string&)>& info,
                              Searcher::Clock::time_point start) {
    const StrengthLevel l = level(elo);
    Limits limits = given;
    const int depth = tacticsOnBoard(root) ? l.tacticsDepth : l.depth;
    limits.depth = given.depth ? std::min(given.depth, depth) : depth;
    const uint64_t candidateNodes =
        given.nodes ? std::min<uint64_t>(given.nodes, l.nodes) : l.nodes;
    if (limits.searchMoves.empty()) {
        MoveList legal;
        generateLegal<GEN_ALL>(root, legal);
        limits.searchMoves.assign(legal.begin(), legal.end());
    }
    // Each search leaves out the moves found before it, so the candidates come best first.
    std::vector<SearchResult> found;
    std::vector<int> scores;
    uint64_t nodes = 0;
    auto silent = [](const std::string&) {};
    const Color us = root.sideToMove();
    while (int(found.size()) < l.candidates && !limits.searchMoves.empty()) {
        Searcher::Clock::time_point from = start;
        if (!found.empty()) {
            // The others are searched as deep as the first, on the time it has left.
            const int64_t used = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     Searcher::Clock::now() - start)
                                     .count();
            if (signals.stop || found.front().depth == 0 || nodes >= l.moveNodes) break;
            if (given.movetime && (limits.movetime = given.movetime - used) <= 0) break;
            if (given.time[us]) limits.time[us] = std::max<int64_t>(given.time[us] - used, 1);
            limits.depth = found.front().depth;
            from = Searcher::Clock::now();
        }
        limits.nodes = std::min(candidateNodes, l.moveNodes - nodes);
        SearchResult r = searcher.run(root, limits, found.empty() ? info : silent, from);
        nodes += r.nodes;
        // A search cut short by the clock or the move's budget before its first iteration has no
        // score to offer.
        if (r.best == MOVE_NONE || (!found.empty() && r.depth == 0)) break;
        found.push_back(r);
        scores.push_back(r.score);
        // A mate it sees, it plays, the shortest first.
        if (scores.front() >= VALUE_MATE_IN_MAX) return found.front();
        if (scores.front() - r.score > CUTOFF_TEMPERATURES * l.temperature) break;
        limits.searchMoves.erase(
            std::remove(limits.searchMoves.begin(), limits.searchMoves.end(), r.best),
            limits.searchMoves.end());
    }
    if (found.empty()) return SearchResult{};
    const double random = double(rng() >> 11) * 0x1.0p-53;
    SearchResult chosen = found[size_t(pick(scores, l.temperature, random))];
    chosen.nodes = nodes;
    return chosen;
}

}  // namespace eng
