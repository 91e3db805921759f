#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
    int width = 480;
    int height = 800;
    bool offscreen = false;
    std::string script;     // empty: none
    std::string dataDir;    // empty: the user's data folder
    std::string engine;     // empty: the engine.exe built next to the launcher
    std::string resources;  // empty: the resources folder the launcher was built with
    bool help = false;
};

// The command line without the program name; nullopt with the reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string* error);
const char* usage();

// "$XDG_DATA_HOME/chess", or "$HOME/.local/share/chess" when that is unset or not absolute.
std::string defaultDataDir(const char* xdgDataHome, const char* home);

}  // namespace desktop
