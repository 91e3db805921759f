// Any bytes as the preferences file: opening never crashes or hangs, every key reads as
// some value of each type, and a file that was set aside is gone from its place.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/preferences.h"

namespace {

namespace fs = std::filesystem;

const char* const kKeys[] = {"language", "Sound", "Music",    "tips",        "diffcult",
                             "board",    "chess", "save",     "showsave",    "wtime",
                             "btime",    "mate1", "no1mate1", "mate1offset", "x"};

const fs::path& folder() {
    static const fs::path dir = [] {
        platform::setLogSink([](const std::string&) {});
        fs::path d = fs::temp_directory_path() / ("preferences-fuzz-" + std::to_string(getpid()));
        fs::create_directories(d);
        std::atexit([] { fs::remove_all(folder()); });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = folder() / "preferences.xml";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    platform::Preferences prefs;
    prefs.open(file.string());
    for (const char* key : kKeys) {
        (void)prefs.getInteger(key, 0);
        (void)prefs.getBool(key, false);
        (void)prefs.getFloat(key, 0);
        (void)prefs.getString(key, "");
    }
    const bool setAside = fs::exists(folder() / "preferences.xml.corrupt-1");
    if (setAside && fs::exists(file)) std::abort();
    fs::remove(folder() / "preferences.xml.corrupt-1");
    return 0;
}
