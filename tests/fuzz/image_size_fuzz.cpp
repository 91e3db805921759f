// Any bytes as an image file: the header reader never crashes or reads past the file, and
// what may be decoded is exactly a sized PNG or JPEG of at most the largest side.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/image_info.h"
#include "platform/log.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

const std::string& scratchFile() {
    static const std::string path = "/tmp/image_size_fuzz." + std::to_string(getpid());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogSink([](const std::string&) {});
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int w = -1, h = -1, dw = -1, dh = -1;
    const bool sized = platform::readImageSize(scratchFile(), &w, &h);
    const bool drawable = platform::readDrawableImageSize(scratchFile(), &dw, &dh);
    if (sized) check(w > 0 && h > 0);
    check(drawable == (sized && w <= platform::kMaxImageSide && h <= platform::kMaxImageSide));
    if (drawable) check(dw == w && dh == h);
    if (!drawable) check(dw == -1 && dh == -1);
    return 0;
}
