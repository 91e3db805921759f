#pragma once

#include <string>

#include "game/board_view.h"
#include "platform/geometry.h"
#include "platform/scene.h"
#include "platform/sprite.h"

// The game screen's board drawn from the real sprite sheet: the 64 squares of one board
// set and the 32 pieces of the start position in one piece set.
namespace bench {

// Points the resources at the window's class folder (then common, then fonts) under
// `resourceDir` and loads that class's sprite sheet; false when the sheet is missing.
bool loadSheet(const std::string& resourceDir, platform::Size win);

class BoardLayer : public platform::Layer {
  public:
    // Needs the sheet loaded for the current window size.
    BoardLayer(int boardSet, int pieceSet);

    // Slides one pawn along its rank, so every frame has something new to draw.
    void nudge(float t);

  private:
    float square_ = 0;
    boardview::SquarePoints points_;
    platform::SpritePtr mover_;
};

}  // namespace bench
