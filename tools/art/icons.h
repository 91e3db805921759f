// Vector icons and controls of the sprite sheet.
#pragma once

#include "tools/art/sheet.h"

namespace art {

// Adds every non-piece, non-board frame; `k` is the resource class's scale against the
// 320 x 480 base class, `square` the board square edge in pixels and `screenHeight` the
// window height the class is drawn for.
void addControls(Sheet& sheet, float k, int square, int screenHeight);

}  // namespace art
