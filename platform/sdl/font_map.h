#pragma once

#include <map>
#include <string>

namespace platform::sdl {

// The font map: screen font names ("Verdana", "default", "cjk", ...) to font files.
// File names in the map are relative to the map's own folder; the result holds full
// paths. A missing or unreadable map gives an empty result (and the reader's log line).
std::map<std::string, std::string> loadFontMap(const std::string& plistPath);

}  // namespace platform::sdl
