#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

// A file for SDL's loaders to read, opened close-on-exec: fonts and music stay open while
// they are used, and an engine started meanwhile must not inherit them. Null, with the
// reason in SDL_GetError(), when it cannot be opened. The loader that takes it frees it.
SDL_RWops* openForReading(const std::string& path);

}  // namespace platform::sdl
