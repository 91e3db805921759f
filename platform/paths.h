#pragma once

#include <string>

namespace platform {

// Where the app finds its resources and keeps its data; the launcher sets them before
// the app starts.
struct Paths {
    std::string resourceDir;      // holds base/, hd/, ipad/, common/ and fonts/
    std::string dataDir;          // the app's own data folder
    std::string filesDir;         // its private files folder, where engine.exe is placed
    std::string preferencesPath;  // the preferences file in the data folder
};

const Paths& paths();
void setPaths(Paths p);

}  // namespace platform
