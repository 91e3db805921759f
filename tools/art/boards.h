// The eight board colour themes: light and dark square frames and a carousel preview.
#pragma once

#include "tools/art/sheet.h"

namespace art {

// Adds "boardw_d.png", "boardb_d.png" (squares of `square` pixels) and "board_d.png"
// (a preview of `preview` pixels) for d = 1..8.
void addBoards(Sheet& sheet, int square, int preview);

}  // namespace art
