/*
 * Turns a resource name into the path of a real file by trying the search folders in order, and
 * reads it whole. readFile() relies on fullPath() for the lookup, and an empty path means that
 * there is no such file.
 */
#include "platform/resources.h"

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/log.h"

namespace platform {

namespace {

// Compares whole components between slashes, so "a/../b" is refused while "a..b" passes.
bool hasParentComponent(const std::string& name) {
    size_t start = 0;
    for (;;) {
        size_t slash = name.find('/', start);
        size_t end = slash == std::string::npos ? name.size() : slash;
        if (name.compare(start, end - start, "..") == 0) return true;
        if (slash == std::string::npos) return false;
        start = slash + 1;
    }
}

// Only a regular file, reached through links if need be, counts; a folder of the same name does
// not end the search.
bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

Resources& Resources::shared() {
    static Resources instance;
    return instance;
}

void Resources::setSearchPaths(std::vector<std::string> folders) { folders_ = std::move(folders); }

std::string Resources::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    if (hasParentComponent(name)) {
        log("resource name refused (leaves the resource folders): %s", name.c_str());
        return {};
    }
    if (name.front() == '/') return isFile(name) ? name : std::string();
    for (const std::string& folder : folders_) {
        std::string path =
            folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
        if (isFile(path)) return path;
    }
    return {};
}

std::optional<std::string> Resources::readFile(const std::string& name) const {
    std::string path = fullPath(name);
    if (path.empty()) {
        // fullPath() has already logged a refused name, so this avoids a second line for it.
        if (!hasParentComponent(name)) log("resource not found: %s", name.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> data = readWholeFile(path, &error);
    if (!data) log("resource not read: %s", error.c_str());
    return data;
}

}  // namespace platform
