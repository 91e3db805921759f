// Elo estimate with its error, and the sequential probability ratio test.
#pragma once

namespace match {

struct Tally {
    int wins = 0, losses = 0, draws = 0;
    int games() const { return wins + losses + draws; }
    double score() const { return games() ? (wins + 0.5 * draws) / games() : 0.5; }
};

struct EloEstimate {
    double elo = 0, error95 = 0;
};
EloEstimate eloEstimate(const Tally& t);

// Log-likelihood ratio of elo1 against elo0 (logistic Elo, trinomial model).
double sprtLlr(const Tally& t, double elo0, double elo1);
struct SprtBounds {
    double lower, upper;
};
SprtBounds sprtBounds(double alpha, double beta);

}  // namespace match
