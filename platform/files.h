#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The whole file, byte for byte; nullopt with the reason in `error` (errno text) when it
// cannot be opened or read. `errorNumber` gets the errno of the failure (ENOENT when no
// such file exists).
std::optional<std::string> readWholeFile(const std::string& path, std::string* error,
                                         int* errorNumber = nullptr);

// As readWholeFile, for a file that others may have replaced: it is opened without
// blocking (a FIFO does not hang the reader) and read only if it is a regular file of at
// most `maxBytes` bytes. Anything else fails with EINVAL (not a regular file) or EFBIG.
std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error, int* errorNumber = nullptr);

// Replaces `path` by `content` with permissions `mode`, so that a crash at any moment
// leaves either the old or the new file: writes "<path>.tmp" in the same folder, syncs it,
// renames it over `path` and syncs the folder. The temporary file is created afresh and
// never through a link: a leftover one (a file or a link) is removed first, so nothing
// outside the folder is ever written. On failure `error` says what failed and the old
// file is kept, except when only the last step (the folder sync) failed: the new file is
// then in place but may not outlive a power cut.
bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error,
                         mode_t mode = 0644);

}  // namespace platform
