#pragma once

// How the game waits for the engine: the interval of the poll, the poll after which
// "stop" is sent on every poll, and the poll after which a new engine is started.
namespace game {

struct PollPlan {
    const char* timer;
    float interval;
    int stopAfter, restartAfter;
    bool hint;
};

inline constexpr PollPlan kTurnPlan{"stepsAns", 0.7f, 15, 19, false};       // after "go depth"
inline constexpr PollPlan kPonderHitPlan{"stepsAns", 0.5f, 15, 19, false};  // after "ponderhit"
inline constexpr PollPlan kHintPlan{"showAns", 0.3f, 12, 17, true};  // after "go movetime 4000"

// Reads of the engine's pipe in one poll at most, so that a flood ahead of the answer
// does not outlast the poll limits; and the most of its output kept.
inline constexpr int kReadsPerPoll = 64;
inline constexpr size_t kReplyKept = 64 * 1024;

}  // namespace game
