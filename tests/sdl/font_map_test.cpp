/*
 * Loads font maps from property list files and checks the name to path table that comes back. File
 * names in a map are relative to the map's own folder, and a map that cannot be read gives an
 * empty table.
 */
#include "platform/sdl/font_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "tests/fixtures/scratch.h"

namespace {

namespace fs = std::filesystem;

TEST(FontMap, MapsNamesToFilesInTheMapsFolder) {
    const fs::path dir = scratchPath("fontmap_read");
    fs::create_directories(dir);
    std::ofstream(dir / "fontmap.plist")
        << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>Verdana</key>\n  <string>DejaVuSans.ttf</string>\n"
           "<key>Georgia-BoldItalic</key><string>Serif &amp; Co.ttf</string>\n"
           "</dict></plist>\n";
    const auto map = platform::sdl::loadFontMap((dir / "fontmap.plist").string());
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("Verdana"), (dir / "DejaVuSans.ttf").string());
    // The entity &amp; in the file must arrive as a plain & in the path.
    EXPECT_EQ(map.at("Georgia-BoldItalic"), (dir / "Serif & Co.ttf").string());
}

TEST(FontMap, MissingMapIsEmptyWithALogLine) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(platform::sdl::loadFontMap("no/such/fontmap.plist").empty());
    // The sink captures the local vector by reference, so it is removed before that vector goes
    // away.
    platform::setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no/such/fontmap.plist"), std::string::npos);
}

}  // namespace
