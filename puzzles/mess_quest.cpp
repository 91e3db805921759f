/*
 * Fills SetList's Look for the mate sets: full-width table, a picture behind the rows, silent back
 * action.
 */
#include "puzzles/mess_quest.h"

MessQuest::MessQuest()
    : SetList({.titleKey = "gametitle7",
               .sets = puzzle::mateSets(),
               .width = 1.0f,
               .rowBackground = true,
               .separatorZ = 0,
               .backClicks = false}) {}

std::shared_ptr<MessQuest> MessQuest::create() { return createScreen<MessQuest>(); }
