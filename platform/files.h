#pragma once

#include <optional>
#include <string>

namespace platform {

// The whole file, byte for byte; nullopt with the reason in `error` (errno text) when it
// cannot be opened or read. `missing` is set when the reason is that no such file exists.
std::optional<std::string> readWholeFile(const std::string& path, std::string* error,
                                         bool* missing = nullptr);

// Replaces `path` by `content` so that a crash at any moment leaves either the old or the
// new file: writes "<path>.tmp" in the same folder, syncs it, renames it over `path` and
// syncs the folder. On failure `error` says what failed and the old file is kept, except
// when only the last step (the folder sync) failed: the new file is then in place but may
// not outlive a power cut.
bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error);

}  // namespace platform
