#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chess/position.h"
#include "review/analysis.h"

class EngineHelper;

namespace review {

// The depth of every position's search: a 60-move game takes about ten seconds on a desktop
// machine, well within a minute on a phone, and the marks barely change deeper.
inline constexpr int kReviewDepth = 12;

// Evaluates every position of a game, first to last, at a fixed depth with an engine
// process of its own, never waiting on it: poll(), called on a timer, takes what has
// arrived and asks for the next position. A position where the game is over is evaluated
// without the engine. An engine that stays silent is stopped, then started afresh once;
// one that cannot run, gives nonsense or stays silent again ends the analysis, keeping
// the evaluations it gave.
class Analyser {
  public:
    // The positions of `moves` (legal in turn from `fen`), with the engine program of the
    // files folder `filesDir`.
    Analyser(std::string fen, std::vector<chess::Move> moves, int depth,
             const std::string& filesDir);
    ~Analyser();
    Analyser(const Analyser&) = delete;
    Analyser& operator=(const Analyser&) = delete;

    // Starts the engine and asks for the first position.
    void start();
    void poll();

    size_t positions() const { return evaluations_.size(); }
    // Positions evaluated so far; they come in order from the first.
    size_t evaluated() const { return next_; }
    bool finished() const { return next_ == evaluations_.size(); }
    // The analysis ended before the last position; why says why.
    bool failed() const { return !why_.empty(); }
    const std::string& why() const { return why_; }
    // Of position `ply` (0 the start, n after the n-th move); nothing until it is evaluated.
    const std::optional<Evaluation>& evaluation(size_t ply) const { return evaluations_[ply]; }
    int depth() const { return depth_; }
    const std::string& fen() const { return fen_; }

    // Polls without an answer before "stop", and before a new engine is started.
    static constexpr int kStopPolls = 150;
    static constexpr int kRestartPolls = 200;
    static constexpr float kPollSeconds = 1.0f / 30;

  private:
    void ask();
    void fail(const std::string& why);
    chess::Position positionAt(size_t ply) const;

    std::string fen_;
    std::vector<chess::Move> moves_;
    int depth_;
    std::unique_ptr<EngineHelper> engine_;
    std::vector<std::optional<Evaluation>> evaluations_;
    size_t next_ = 0;
    std::string reply_;
    int silentPolls_ = 0;
    bool restarted_ = false;
    bool asking_ = false;
    std::string why_;
};

}  // namespace review
