#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/platform/test_files.h"

// A path of the test program's own, in a folder removed when the program ends: ctest runs
// the tests of one program in parallel processes.
inline std::string scratchPath(const std::string& name) {
    static const TempDir folder;
    return folder.file(name);
}

// A font map of Debian's fonts in a fresh folder, laid out as the bundled one is.
inline std::string writeTestFontMap(const std::string& folderName,
                                    const std::map<std::string, std::string>& names) {
    namespace fs = std::filesystem;
    const fs::path dir = scratchPath(folderName);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream out(dir / "fontmap.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [name, source] : names) {
        const std::string file = fs::path(source).filename().string();
        if (!fs::exists(dir / file)) fs::create_symlink(source, dir / file);
        out << "    <key>" << name << "</key>\n    <string>" << file << "</string>\n";
    }
    out << "</dict>\n</plist>\n";
    return (dir / "fontmap.plist").string();
}
