/*
 * Prepares what the launcher needs and hands over to it. Options and script are checked first, so
 * a mistake in them ends the program before any folder is made. Then come the data folder, the
 * engine copy and the platform paths, which must be set before the launcher runs because it reads
 * them. The exit code is 2 for a bad command line or script, 1 when the data folder cannot be
 * made, and otherwise the launcher's own, or 0 after the help text.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "desktop/engine_install.h"
#include "desktop/launcher.h"
#include "desktop/options.h"
#include "desktop/script.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

fs::path programFolder(const char* argv0) {
    std::error_code ec;
    // Linux's link to the running program is right even when the shell found it through PATH and
    // argv[0] is a bare name. The fallback resolves argv[0] against the current folder.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "chess: %s\n%s\n", error.c_str(), desktop::usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s\n", desktop::usage());
        return 0;
    }

    std::optional<std::vector<desktop::ScriptCommand>> script;
    if (!options->script.empty()) {
        auto text = platform::readWholeFile(options->script, &error);
        if (!text) {
            std::fprintf(stderr, "chess: cannot read script %s: %s\n", options->script.c_str(),
                         error.c_str());
            return 2;
        }
        desktop::ScriptError bad;
        script = desktop::parseScript(*text, &bad);
        if (!script) {
            std::fprintf(stderr, "chess: script %s line %d: %s\n", options->script.c_str(),
                         bad.line, bad.message.c_str());
            return 2;
        }
    }

    platform::Paths paths;
    paths.resourceDir = !options->resources.empty() ? options->resources : CHESS_RESOURCE_DIR;
    paths.dataDir =
        !options->dataDir.empty()
            ? options->dataDir
            : desktop::defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    paths.filesDir = (fs::path(paths.dataDir) / "files").string();
    paths.preferencesPath = (fs::path(paths.dataDir) / "preferences.xml").string();
    std::error_code ec;
    // Makes missing parents too, so dataDir is there for preferences.xml as well.
    fs::create_directories(paths.filesDir, ec);
    if (ec) {
        std::fprintf(stderr, "chess: cannot create the data folder %s: %s\n",
                     paths.filesDir.c_str(), ec.message().c_str());
        return 1;
    }
    const std::string engine = !options->engine.empty()
                                   ? options->engine
                                   : (programFolder(argv[0]) / "engine.exe").string();
    // Not fatal: the reason is logged and the start goes on.
    if (!desktop::installEngine(engine, paths.filesDir, &error)) {
        platform::log("launcher: %s; the app runs without an engine", error.c_str());
    }
    platform::setPaths(paths);

    desktop::Launcher launcher(*options, std::move(script));
    return launcher.run();
}
