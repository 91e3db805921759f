#pragma once

#include <string>
#include <vector>

namespace platform {

// Code points of a UTF-8 text; a malformed byte becomes U+FFFD so that bad text
// still lays out.
std::vector<char32_t> decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::vector<char32_t>& cps, size_t begin, size_t end);
// Appends one code point in UTF-8.
void appendUtf8(char32_t cp, std::string& out);

}  // namespace platform
