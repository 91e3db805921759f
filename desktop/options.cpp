/*
 * Turns the command line into Options and works out the default data folder. parseOptions walks
 * the arguments once from left to right and stops at the first mistake; an option given twice
 * keeps the later value.
 */
#include "desktop/options.h"

#include <charconv>

namespace desktop {

namespace {

// Both halves must be whole numbers from 1 to 16384: "480x800" gives 480 and 800, while
// "480x800x2" fails because "800x2" is not read to its end. On failure w and h may already have
// changed.
bool parseSize(const std::string& s, int* w, int* h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto whole = [](const char* b, const char* e, int* out) {
        auto [p, ec] = std::from_chars(b, e, *out);
        return ec == std::errc() && p == e && *out > 0 && *out <= 16384;
    };
    return whole(s.data(), s.data() + x, w) && whole(s.data() + x + 1, s.data() + s.size(), h);
}

}  // namespace

const char* usage() {
    return "usage: chess [--size WxH] [--offscreen] [--script FILE] [--data-dir DIR] "
           "[--engine PATH] [--resources DIR]";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it as an option.
        // An empty one is refused, since an empty string in Options stands for a value not given.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                *error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a mistake after --help is still reported.
            o.help = true;
        } else if (a == "--size") {
            if (!value(&v)) return std::nullopt;
            if (!parseSize(v, &o.width, &o.height)) {
                *error = "--size wants WIDTHxHEIGHT in pixels, like 480x800, not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(&o.script)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(&o.dataDir)) return std::nullopt;
        } else if (a == "--engine") {
            if (!value(&o.engine)) return std::nullopt;
        } else if (a == "--resources") {
            if (!value(&o.resources)) return std::nullopt;
        } else {
            *error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

std::string defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/chess";
    // With no home either, the folder lies under the current one: ./.local/share/chess.
    return std::string(home && home[0] ? home : ".") + "/.local/share/chess";
}

}  // namespace desktop
