#pragma once

#include <memory>

#include "puzzles/set_list.h"

// The tactics list: sets 21 to 30.
class TacticsQuest : public SetList {
  public:
    TacticsQuest();
    static std::shared_ptr<TacticsQuest> create();
};
