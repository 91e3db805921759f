/*
 * Builds the font table from a property list, skipping entries that are not strings.
 */
#include "platform/sdl/font_map.h"

#include <filesystem>

#include "platform/plist.h"

namespace platform::sdl {

std::map<std::string, std::string> loadFontMap(const std::string& plistPath) {
    std::map<std::string, std::string> result;
    const auto folder = std::filesystem::path(plistPath).parent_path();
    for (const auto& [name, file] : readPlistDict(plistPath)) {
        // An absolute file name replaces the folder instead of being appended.
        if (file.isString()) result[name] = (folder / file.asString()).string();
    }
    return result;
}

}  // namespace platform::sdl
