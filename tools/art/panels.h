// Panels, buttons, bars and backgrounds shared by the sheet frames and the image files.
#pragma once

#include <string>

#include "tools/art/image.h"

namespace art {

Image panel(int w, int h, float k);
Image pill(int w, int h, float k, Color top, Color bottom, Color border);
Image toggleSwitch(int w, int h, bool on);
Image menuBackground(int w, int h);
Image titleArt(int w, int h);

// Writes the plain image files of one resource class into `dir`.
bool writeImageFiles(const std::string& dir, float k);

}  // namespace art
