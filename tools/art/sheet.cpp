/*
 * Collects images by name, lays them out in rows on a texture of given width and resulting height,
 * then writes the PNG and a plist with the rectangle of each frame. The plist is written only
 * after the PNG succeeds.
 */
#include "tools/art/sheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace art {

namespace {
constexpr int kPad = 2;  // transparent gap so filtering never bleeds a neighbour in

struct Placed {
    const std::string* name;
    const Image* img;
    int x = 0, y = 0;
};
}  // namespace

// A name added twice keeps the later image.
void Sheet::add(const std::string& name, Image img) { frames_[name] = std::move(img); }

bool Sheet::write(const std::string& dir, const std::string& stem, int width) const {
    std::vector<Placed> items;
    // The pointers refer into the map, which stays unchanged during this call. Its name order is
    // what the stable sort keeps among equal heights.
    for (const auto& [name, img] : frames_) items.push_back({&name, &img});
    // Shelf packing, tallest first; ties by name keep the layout stable.
    std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
        return a.img->height() > b.img->height();
    });
    int x = kPad, y = kPad, shelf = 0;
    for (Placed& p : items) {
        // With width 100 and frames 40 wide, x goes 2, 44, 86; the third would need 128, so it
        // opens a new shelf. The width must hold the widest frame plus both gaps, as wrapping
        // gains no more room.
        if (x + p.img->width() + kPad > width) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.img->width() + kPad;
        shelf = std::max(shelf, p.img->height());
    }
    int height = y + shelf + kPad;
    Image tex(width, height);
    for (const Placed& p : items) tex.draw(*p.img, p.x, p.y);
    if (!writePng(tex, dir + "/" + stem + ".png")) return false;

    // Listing by name makes the entry order independent of the packing.
    std::sort(items.begin(), items.end(),
              [](const Placed& a, const Placed& b) { return *a.name < *b.name; });
    std::ofstream out(dir + "/" + stem + ".plist", std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const Placed& p : items) {
        out << "        <key>" << *p.name << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << p.x << "," << p.y << "},{"
            << p.img->width() << "," << p.img->height() << "}}</string>\n"
            << "        </dict>\n";
    }
    out << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>textureFileName</key>\n        <string>" << stem << ".png</string>\n"
        << "        <key>size</key>\n        <string>{" << width << "," << height
        << "}</string>\n    </dict>\n</dict>\n</plist>\n";
    // A failed open also ends up here, because a failed stream stays failed through later writes.
    return static_cast<bool>(out);
}

}  // namespace art
