// Draws every frame of a sprite sheet with its name into one PNG for review.
//   chess-contact-sheet SHEET.plist OUT.png [--fonts DIR[:DIR...]]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/font.h"
#include "tools/art/image.h"
#include "tools/art/shapes.h"

namespace {

// Position and size of one sprite inside the sheet's texture, in pixels.
struct Frame {
    std::string name;
    int x, y, w, h;
};

// Reads the frame rectangles of our sheet format (one <key> then its "frame" string).
std::vector<Frame> readFrames(const std::string& text, std::string* texture) {
    std::vector<Frame> frames;
    // Accepts whole numbers without spaces, and a minus sign only in the position. An entry
    // written otherwise is skipped without an error.
    std::regex entry(
        R"(<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}</string>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        frames.push_back(
            {m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
    }
    std::smatch m;
    std::regex tex(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)");
    // If no texture name is found, the caller's string stays as it was.
    if (std::regex_search(text, m, tex)) *texture = m[1];
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: chess-contact-sheet SHEET.plist OUT.png [--fonts DIRS]\n");
        return 2;
    }
    std::string plistPath = argv[1];
    // For a bare file name find_last_of returns npos, and npos + 1 wraps to 0, so dir is empty and
    // paths are relative to the working directory.
    std::string dir = plistPath.substr(0, plistPath.find_last_of('/') + 1);
    std::string fonts = dir + "../fonts";  // the bundled fonts next to the class folders
    // Options are read as flag and value pairs; a last flag without a value is ignored.
    for (int i = 3; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--fonts")) fonts = argv[i + 1];
    std::vector<std::string> dirs;
    std::stringstream fs(fonts);
    for (std::string d; std::getline(fs, d, ':');) dirs.push_back(d);
    // Must run before fontPath() below, which searches these folders.
    art::setFontDirs(dirs);

    std::ifstream in(plistPath, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string texture;
    std::vector<Frame> frames = readFrames(buf.str(), &texture);
    art::Image sheet;
    // An unreadable plist gives empty text and so no frames, which ends here before the texture is
    // tried.
    if (frames.empty() || !art::readPng(dir + texture, &sheet)) {
        std::fprintf(stderr, "cannot read %s or its texture\n", plistPath.c_str());
        return 1;
    }

    int maxW = 0, maxH = 0;
    for (const Frame& f : frames) maxW = std::max(maxW, f.w), maxH = std::max(maxH, f.h);
    // Big frames (backgrounds, panels) are shown shrunk so that the grid stays compact.
    const int cell = 150, label = 16, cols = 10;
    // Rounds up so that a partly filled last row gets its space: 23 frames need 3 rows, a 1500 x
    // 498 image.
    int rows = static_cast<int>((frames.size() + cols - 1) / cols);
    art::Image out(cols * cell, rows * (cell + label));
    // A constant distance of -1 counts as inside the shape everywhere, so the whole canvas is
    // filled.
    art::fill(
        out, [](float, float) { return -1.0f; }, art::rgb(250, 250, 250));
    art::Font font(art::fontPath("DejaVuSans.ttf"));
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        int cx = static_cast<int>(i % cols) * cell,
            cy = static_cast<int>(i / cols) * (cell + label);
        // Checkerboard backdrop shows transparency.
        for (int y = 4; y < cell - 4; ++y)
            for (int x = 4; x < cell - 4; ++x)
                out.blend(cx + x, cy + y,
                          ((x / 8 + y / 8) % 2) ? art::rgb(205, 205, 205) : art::rgb(235, 235, 235),
                          1);
        art::Image img = sheet.crop(f.x, f.y, f.w, f.h);
        // Leaves 5 pixels free on each side and never enlarges. A 280 x 140 frame gets 140 / 280 =
        // 0.5 and is drawn at 140 x 70.
        float fit = std::min(1.0f, (cell - 10.0f) / std::max(f.w, f.h));
        // The lower bound of 1 keeps very thin frames visible: 1000 x 2 would otherwise shrink to
        // a height of 0.
        if (fit < 1.0f)
            img = img.resized(std::max(1, static_cast<int>(f.w * fit)),
                              std::max(1, static_cast<int>(f.h * fit)));
        out.draw(img, cx + (cell - img.width()) / 2, cy + (cell - img.height()) / 2);
        std::string caption = f.name + " " + std::to_string(f.w) + "x" + std::to_string(f.h);
        // The caption goes in the strip under the cell. One wider than the cell starts at its left
        // edge and runs on to the right.
        art::Mask t = font.text(caption, 10);
        art::paintMask(out, t, cx + std::max(0, (cell - t.w) / 2), cy + cell,
                       art::solid(art::rgb(20, 20, 20)));
    }
    // Exit code 1 covers unreadable input and a failed write; 2 means wrong usage.
    if (!art::writePng(out, argv[2])) return 1;
    std::printf("%zu frames -> %s\n", frames.size(), argv[2]);
    return 0;
}
