#pragma once

#include <istream>
#include <string>

namespace platform {

// Width and height of a PNG (from its IHDR chunk) or a JPEG (from its SOFn frame header,
// baseline or progressive), read from the start of the file. False for any other file, a
// truncated or malformed header, or a zero size.
bool readImageSize(const std::string& path, int* width, int* height);
// The same from the start of a stream.
bool readImageSize(std::istream& in, int* width, int* height);

// The largest side of an image the app draws: the texture size every phone's graphics
// takes, twice our largest sheet. A file claiming more would take gigabytes to decode.
inline constexpr int kMaxImageSide = 4096;

// readImageSize, then that bound: false, with a log line, for an image that cannot be
// sized or has a side beyond kMaxImageSide. Call it before decoding a file.
bool readDrawableImageSize(const std::string& path, int* width, int* height);
// The same from the start of a stream; `name` is the file's name for the log line.
bool readDrawableImageSize(std::istream& in, const std::string& name, int* width, int* height);

}  // namespace platform
