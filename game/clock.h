#pragma once

#include <string>
#include <vector>

// Clock texts and the repetition rule of the game against the engine.
namespace game {

// "m:ss": 59 s is 0:59, 605 s is 10:05, 3600 s is 60:00.
std::string clockText(int seconds);

// The same pair of moves played three times in a row: of at least 12 coordinate moves,
// the last equals the 5th and 9th from the end and the 2nd equals the 6th and 10th.
bool isRepetition(const std::vector<std::string>& moves);

}  // namespace game
