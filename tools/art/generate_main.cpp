// Draws the sprite sheets and image files of the three resource classes.
//   chess-art --fonts DIR[:DIR...] --out RESOURCES_DIR
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/boards.h"
#include "tools/art/font.h"
#include "tools/art/icons.h"
#include "tools/art/panels.h"
#include "tools/art/pieces.h"
#include "tools/art/sheet.h"

namespace {

struct ResourceClass {
    const char* folder;
    const char* suffix;
    float scale;  // against the 320 x 480 base class
    // Board square edge. Eight squares fit the design width with a margin, and the editor's
    // button row, 11.4 squares below 0.9 of the height, stays on screen.
    int square;
    int sheetWidth;
    // Window height the class is drawn for; the menu background covers windows up to 3:4.
    int screenHeight;
};

constexpr ResourceClass kClasses[] = {
    {"base", "", 1.0f, 36, 1024, 480},
    {"hd", "-hd", 2.0f, 72, 2048, 960},
    {"ipad", "-ipad", 2.128125f, 77, 2048, 1024},
};

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fonts, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--fonts")) fonts = argv[i + 1];
        if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    }
    if (fonts.empty() || out.empty()) {
        std::fprintf(stderr, "usage: chess-art --fonts DIR[:DIR...] --out RESOURCES_DIR\n");
        return 2;
    }
    art::setFontDirs(split(fonts, ':'));
    for (const ResourceClass& rc : kClasses) {
        std::string dir = out + "/" + rc.folder;
        std::filesystem::create_directories(dir);
        art::Sheet sheet;
        if (!art::addPieces(sheet, rc.square)) return 1;
        art::addBoards(sheet, rc.square, static_cast<int>(std::lround(54 * rc.scale)));
        art::addControls(sheet, rc.scale, rc.square, rc.screenHeight);
        std::string stem = std::string("chess1") + rc.suffix;
        if (!sheet.write(dir, stem, rc.sheetWidth) || !art::writeImageFiles(dir, rc.scale)) {
            std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
            return 1;
        }
        std::printf("%s: %zu frames\n", stem.c_str(), sheet.frames().size());
    }
    return 0;
}
