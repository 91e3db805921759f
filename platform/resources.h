#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Resource files by name, looked up in a list of folders (the current resource class's
// folder first, then the common one). A name with a ".." component is refused with a log
// line, so no name reaches outside those folders.
class Resources {
  public:
    // The app's one instance; tests make their own.
    static Resources& shared();

    void setSearchPaths(std::vector<std::string> folders);
    const std::vector<std::string>& searchPaths() const { return folders_; }

    // The path of the first folder's file of that name, or empty when none holds it. An
    // absolute name is returned as it is when the file exists.
    std::string fullPath(const std::string& name) const;

    // The whole file, binary-safe; nullopt, with a log line, when it is not found or
    // cannot be read.
    std::optional<std::string> readFile(const std::string& name) const;

  private:
    std::vector<std::string> folders_;
};

}  // namespace platform
