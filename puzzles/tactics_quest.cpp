/*
 * Fills SetList's Look for the tactics sets: table wider than the window, no row picture, audible
 * back action.
 */
#include "puzzles/tactics_quest.h"

TacticsQuest::TacticsQuest()
    : SetList({.titleKey = "gametitle6",
               .sets = puzzle::tacticsSets(),
               .width = 1.1f,
               .rowBackground = false,
               .separatorZ = 1,
               .backClicks = true}) {}

std::shared_ptr<TacticsQuest> TacticsQuest::create() { return createScreen<TacticsQuest>(); }
