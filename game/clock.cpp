/*
 * Formats seconds as minutes and two-digit seconds, without hours: 3725 gives 62:05.
 */
#include "game/clock.h"

#include <cstdio>

namespace game {

std::string clockText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace game
