#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace platform {

namespace {

constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

std::string reason(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// Records a failure: the errno text in `error`, the errno in `errorNumber`.
std::nullopt_t failed(const char* what, const std::string& path, std::string* error,
                      int* errorNumber) {
    if (errorNumber) *errorNumber = errno;
    if (error) *error = reason(what, path);
    return std::nullopt;
}

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& content) {
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads `fd` to its end, failing with EFBIG past `maxBytes`; closes `fd`.
std::optional<std::string> readAll(int fd, size_t maxBytes, const std::string& path,
                                   std::string* error, int* errorNumber) {
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (n > 0 && data.size() + static_cast<size_t>(n) > maxBytes)) {
            if (n > 0) errno = EFBIG;
            failed("cannot read", path, error, errorNumber);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

// Creates `temp` for writing, exclusively and without following a link; one leftover
// entry of that name (from a crash, or planted) is removed and the creation tried again.
int createFresh(const std::string& temp, mode_t mode) {
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) {
        fd = ::open(temp.c_str(), flags, mode);
    }
    // The mode asked for, whatever the process's umask.
    if (fd >= 0 && ::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = err;
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::string* error,
                                         int* errorNumber) {
    if (errorNumber) *errorNumber = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed("cannot open", path, error, errorNumber);
    return readAll(fd, kNoLimit, path, error, errorNumber);
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error, int* errorNumber) {
    if (errorNumber) *errorNumber = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed("cannot open", path, error, errorNumber);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        failed("cannot read", path, error, errorNumber);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        const bool regular = S_ISREG(st.st_mode);
        if (errorNumber) *errorNumber = regular ? EFBIG : EINVAL;
        if (error) {
            *error = regular ? path + " is larger than " + std::to_string(maxBytes) + " bytes"
                             : path + " is not a regular file";
        }
        return std::nullopt;
    }
    // A regular file never blocks; the flag only kept the open itself from waiting.
    return readAll(fd, maxBytes, path, error, errorNumber);
}

bool writeFileAtomically(const std::string& path, const std::string& content, std::string* error,
                         mode_t mode) {
    const std::string temp = path + ".tmp";
    int fd = createFresh(temp, mode);
    if (fd < 0) {
        if (error) *error = reason("cannot create", temp);
        return false;
    }
    bool ok = writeAll(fd, content);
    if (!ok && error) *error = reason("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        if (error) *error = reason("cannot sync", temp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error) *error = reason("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        if (error) *error = reason("cannot rename over", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder entry is on disk. Some file systems
    // cannot sync a folder (EINVAL); the file itself is then as safe as they allow.
    const std::string folder = folderOf(path);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        if (error) *error = reason("cannot open folder", folder);
        return false;
    }
    bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    if (!synced && error) *error = reason("cannot sync folder", folder);
    ::close(dir);
    return synced;
}

}  // namespace platform
