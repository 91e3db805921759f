// Training of the evaluation network on self-play positions.
#pragma once

#include <string>
#include <vector>

namespace match {

struct TrainOptions {
    // "FEN;result;score" lines, white's side; a folder stands for its *.txt files.
    std::vector<std::string> dataFiles;
    std::string outFile;
    int hidden = 128;  // neurons of the hidden layer, a width the engine loads
    int epochs = 30;
    double lambda = 0.6;  // weight of the search score against the game result
    double learningRate = 0.001;
    int batchSize = 16384;
    int threads = 4;
    bool mirror = true;  // also learn every position turned left to right
    unsigned seed = 1;
};

// Fits the network and writes it in the engine's network file format.
int trainNetwork(const TrainOptions& options);

}  // namespace match
