#include "desktop/engine_install.h"

#include <filesystem>
#include <system_error>

namespace desktop {

bool installEngine(const std::string& source, const std::string& filesDir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        *error = "no engine program at " + source;
        return false;
    }
    const fs::path target = fs::path(filesDir) / "engine.exe";
    const fs::path temp = fs::path(filesDir) / "engine.exe.tmp";
    fs::create_directories(filesDir, ec);
    if (!ec) fs::copy_file(source, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        fs::permissions(temp,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        ec);
    }
    if (!ec) fs::rename(temp, target, ec);
    if (ec) {
        *error = "cannot place " + source + " as " + target.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace desktop
