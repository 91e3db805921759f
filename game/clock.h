#pragma once

#include <string>

// Clock texts of the game against the engine.
namespace game {

// "m:ss": 59 s is 0:59, 605 s is 10:05, 3600 s is 60:00.
std::string clockText(int seconds);

}  // namespace game
