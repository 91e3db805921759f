#pragma once

#include <string>
#include <vector>

namespace platform::sdl {

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD so that bad text
// still lays out.
std::vector<char32_t> decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::vector<char32_t>& cps, size_t begin, size_t end);

}  // namespace platform::sdl
