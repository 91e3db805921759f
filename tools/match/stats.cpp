/*
 * Turns win, loss and draw counts into an Elo difference with its 95% error, and into a
 * log-likelihood ratio to be held against the two bounds of a sequential test.
 */
#include "tools/match/stats.h"

#include <algorithm>
#include <cmath>

namespace match {

namespace {

double eloFromScore(double s) {
    // The clamp keeps a score of 0 or 1 finite, at about 2400 Elo either way.
    s = std::clamp(s, 1e-6, 1 - 1e-6);
    return -400.0 * std::log10(1.0 / s - 1.0);
}

double scoreFromElo(double elo) { return 1.0 / (1.0 + std::pow(10.0, -elo / 400.0)); }

double perGameVariance(const Tally& t, double s) {
    int n = t.games();
    if (!n) return 0;
    return (t.wins * (1 - s) * (1 - s) + t.draws * (0.5 - s) * (0.5 - s) + t.losses * s * s) / n;
}

}  // namespace

EloEstimate eloEstimate(const Tally& t) {
    EloEstimate e;
    int n = t.games();
    if (!n) return e;
    double s = t.score();
    double stderr_ = std::sqrt(perGameVariance(t, s) / n);
    e.elo = eloFromScore(s);
    double lo = eloFromScore(s - 1.959964 * stderr_), hi = eloFromScore(s + 1.959964 * stderr_);
    e.error95 = (hi - lo) / 2;
    return e;
}

double sprtLlr(const Tally& t, double elo0, double elo1) {
    int n = t.games();
    // With only one kind of result the variance is zero and cannot divide.
    if (!n || !t.wins + !t.losses + !t.draws >= 2) return 0;
    double s = t.score(), var = perGameVariance(t, s);
    if (var <= 0) return 0;
    double s0 = scoreFromElo(elo0), s1 = scoreFromElo(elo1);
    return n * (s1 - s0) * (2 * s - s0 - s1) / (2 * var);
}

SprtBounds sprtBounds(double alpha, double beta) {
    // With alpha and beta 0.05 the bounds are about -2.94 and 2.94.
    return {std::log(beta / (1 - alpha)), std::log((1 - beta) / alpha)};
}

}  // namespace match
