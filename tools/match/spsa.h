// SPSA over the search's margins. Each iteration pushes every value up or down by its step
// (a random sign each, the step shrinking over the run), plays a pair of games between the
// two sides, and moves every value towards the side that scored. The state file holds the
// iteration and the values after it: a stopped run resumes from it, and one begun with other
// settings is refused.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace match {

struct SpsaParam {
    std::string name;
    double value;
    int min, max;
    double step;  // the perturbation at the last iteration
};

struct SpsaSettings {
    int iterations = 2000;  // the planned length, which sets how the steps shrink
    unsigned seed = 1;
    double rEnd = 0.002;  // the learning rate at the last iteration, in steps squared
    std::string game;     // what a game is (control, openings): a resumed run must keep it
};

struct SpsaState {
    SpsaSettings settings;
    int iteration = 0;  // iterations whose result has been applied
    std::vector<SpsaParam> params;
};

// The values of both sides of an iteration, rounded and held to their ranges.
struct SpsaPair {
    std::vector<int> sign;  // +1 or -1 for each value
    std::vector<int> plus, minus;
    unsigned openingDraw;  // a random number for choosing the opening
};

// The perturbation of iteration k: it depends only on the settings, k and the values.
SpsaPair spsaPair(const SpsaState& s, int k);
// Applies result, the points of plus minus those of minus over the pair (-2..2), of
// iteration k to the values.
void spsaUpdate(SpsaState& s, const SpsaPair& pair, int k, double result);

// The state as text and back; reading gives false with error saying why.
std::string spsaStateText(const SpsaState& s);
[[nodiscard]] bool parseSpsaState(const std::string& text, SpsaState& s, std::string& error);

// Plays the pair of iteration k: plus's points minus minus's, or none when the games could
// not be played (an engine that fails), which ends the run.
using SpsaGames = std::function<std::optional<double>(const SpsaPair& pair, int k)>;

// Runs start (the state of a new run) or, when stateFile exists, the state it holds, until the
// planned iterations are done or a pair could not be played. The file is rewritten after every
// iteration; progress goes to stdout. 0 when done, 1 when stopped by a failed pair, 2 when the
// file cannot be read or was begun with other settings or values.
int runSpsa(const SpsaState& start, const std::string& stateFile, int threads,
            const SpsaGames& games);

}  // namespace match
