#pragma once

#include <memory>

#include "puzzles/set_list.h"

// The mate list: sets 11 to 17.
class MessQuest : public SetList {
  public:
    MessQuest();
    static std::shared_ptr<MessQuest> create();
};
