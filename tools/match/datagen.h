// Training data: self-play positions labelled with search scores and game results.
#pragma once

#include <string>

namespace match {

// Plays fast self-play games on threads and writes "FEN;result;score" lines of quiet
// positions (result and search score from white's side).
int generateData(const std::string& openingsFile, const std::string& outFile, int games, int nodes,
                 int threads, unsigned seed);

}  // namespace match
