// The six piece sets, drawn from the chess glyphs of free fonts.
#pragma once

#include "tools/art/sheet.h"

namespace art {

// Adds "k_d.png" ... "p_d.png" and "wk_d.png" ... "wp_d.png" for d = 1..6, each a
// square frame of `size` pixels. False when a font is missing or lacks the figures.
bool addPieces(Sheet& sheet, int size);

}  // namespace art
