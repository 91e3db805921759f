/*
 * Opens a file with close-on-exec set from the start and wraps it for SDL.
 */
#include "platform/sdl/sdl_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::sdl {

SDL_RWops* openForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        // Recorded before close(), which may change errno.
        SDL_SetError("cannot open %s: %s", path.c_str(), std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    // SDL_TRUE passes ownership of the stream only on success.
    if (!rw) std::fclose(file);
    return rw;
}

}  // namespace platform::sdl
