// The generator's committed progress, a folder of small text files:
//   settings.txt  the seed and search budgets of the run, kept for every resumed run
//   state.txt     how many games are done, with counters for the progress line
//   puzzles.txt   every accepted puzzle, "set;game;fen;solution;mate;stable depth"
// Games are committed in order, so "games N" says games 0..N-1 are in puzzles.txt; lines of
// later games (a run cut off between the two writes) are dropped when the folder is read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace puzzlegen {

struct Settings {
    uint64_t seed = 1;
    int64_t screenNodes = 20000;  // the quick MultiPV search of every position of a game
    int64_t proveNodes = 600000;  // the search that proves a candidate
    // The deeper search that confirms a tactic or a long mate before it is accepted; a
    // folder whose settings predate it gets this default.
    int64_t confirmNodes = 2000000;
    std::vector<int64_t> gameNodes = {200, 1000, 5000, 20000};  // per move, one per game
    int endgameEvery = 25;  // every n-th job makes lone-king endings instead of a game
    // Jobs from recipeFrom on draw their budgets from recipeGameNodes, screen only the
    // positions a search at prescreenNodes finds something in, also search the positions a
    // runner-up move would have reached, and prove no candidate that can only go to full
    // sets. A folder written before these keys gets the games it has done.
    int64_t recipeFrom = 0;
    std::vector<int64_t> recipeGameNodes = {200, 1000, 1000, 5000};
    int64_t prescreenNodes = 4000;
    bool newRecipe(int64_t job) const { return job >= recipeFrom; }
    // Jobs from recipe3From on follow the third recipe (see the README). A folder written
    // before the key gets the games it has done, like recipeFrom.
    int64_t recipe3From = 0;
    bool thirdRecipe(int64_t job) const { return job >= recipe3From; }
    // Jobs from recipe4From on also look for the mates a weaker player's other moves allow
    // (see the README); a folder written before the key gets the games it has done.
    int64_t recipe4From = 0;
    bool fourthRecipe(int64_t job) const { return job >= recipe4From; }
};

struct Puzzle {
    int set = 0;
    int64_t game = 0;
    std::string fen, solution;
    int mate = 0;         // moves to mate, 0 for a tactic
    int stableDepth = 0;  // depth from which the engine kept the solution's first move
};

struct State {
    int64_t games = 0;
    int64_t positions = 0;  // positions analysed
    int64_t proofs = 0;     // full searches of candidates
    int64_t seconds = 0;    // time spent, over all runs
};

// What a folder is opened for: a run writes, every other command only reads.
enum class OpenFor { Run, Reading };

class Progress {
  public:
    explicit Progress(std::string folder) : dir(std::move(folder)) {}
    // Reads the folder. For a run, settings.txt is written from `fresh` when there is none
    // yet, and a recipe the settings do not name yet starts at the games done. False, with a
    // message in error, when a file is there but unreadable, or (for reading) missing.
    bool open(const Settings& fresh, std::string& error, OpenFor use);
    const Settings& settings() const { return settings_; }
    const State& state() const { return state_; }
    const std::vector<Puzzle>& puzzles() const { return puzzles_; }
    // Appends the puzzles of the next game and moves the state on; false on a write error.
    bool commit(const std::vector<Puzzle>& added, const State& next);

  private:
    std::string dir;
    Settings settings_;
    State state_;
    std::vector<Puzzle> puzzles_;
};

std::string formatPuzzle(const Puzzle& p);
bool parsePuzzle(const std::string& line, Puzzle& p);

// The first four fields of a FEN: the position without its move counters.
std::string positionKey(const std::string& fen);

}  // namespace puzzlegen
