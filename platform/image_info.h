#pragma once

#include <string>

namespace platform {

// Width and height of a PNG (from its IHDR chunk) or a JPEG (from its SOFn frame header,
// baseline or progressive), read from the start of the file. False for any other file, a
// truncated or malformed header, or a zero size.
bool readImageSize(const std::string& path, int* width, int* height);

}  // namespace platform
