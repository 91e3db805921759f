/*
 * Puts the engine program into the files folder by reading it whole and writing it out again, with
 * one error text for the caller when a step fails.
 */
#include "desktop/engine_install.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace desktop {

bool installEngine(const std::string& source, const std::string& filesDir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        *error = "no engine program at " + source;
        return false;
    }
    const fs::path target = fs::path(filesDir) / "engine.exe";
    fs::create_directories(filesDir, ec);
    std::string why;
    std::optional<std::string> program = platform::readWholeFile(source, &why);
    // The write is tried only after a good read, so why holds the reason of the step that failed.
    if (program && platform::writeFileAtomically(target.string(), *program, &why, 0755)) {
        return true;
    }
    *error = "cannot place " + source + " as " + target.string() + ": " + why;
    return false;
}

}  // namespace desktop
