// Training data: self-play positions labelled with search scores and game results.
#pragma once

#include <string>

namespace match {

struct DatagenOptions {
    std::string openingsFile;
    std::string outDir;  // chunk files and the settings they were made with
    int games = 1000;
    int nodes = 6000;  // per move
    int threads = 1;
    unsigned seed = 1;
    int chunkGames = 100;  // games per chunk file, the unit of resuming
};

// Plays fast self-play games on threads and writes "FEN;result;score" lines of quiet
// positions (result and search score from white's side) into numbered chunk files of outDir.
// Every game depends only on the settings and its number, so a run that was stopped resumes
// by running it again: finished chunks are kept, the others are played. Settings other than
// those the folder was begun with are refused.
int generateData(const DatagenOptions& options);

}  // namespace match
