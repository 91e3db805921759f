// Evaluation tuning: self-play positions labelled with game results, then a fit of the weights.
#pragma once

#include <string>

namespace match {

// Plays fast self-play games on threads and writes "FEN;result;score" lines of quiet
// positions (result and search score from white's side).
int generateData(const std::string& openingsFile, const std::string& outFile, int games,
                 int nodes, int threads, unsigned seed);
// Fits the evaluation weights to the results (logistic loss, Adam, an l2 pull towards the
// current weights) and writes the weights file.
int tuneWeights(const std::string& dataFile, const std::string& outFile, int epochs, double l2);

}  // namespace match
