// Any bytes as an image file: the header reader never crashes or reads past the file, and
// what may be decoded is exactly a sized PNG or JPEG of at most the largest side.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/image_info.h"
#include "platform/log.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::setLogSink([](const std::string&) {});
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream header(bytes), again(bytes);
    int w = -1, h = -1, dw = -1, dh = -1;
    const bool sized = platform::readImageSize(header, &w, &h);
    const bool drawable = platform::readDrawableImageSize(again, "fuzz", &dw, &dh);
    if (sized) check(w > 0 && h > 0);
    check(drawable == (sized && w <= platform::kMaxImageSide && h <= platform::kMaxImageSide));
    if (drawable) check(dw == w && dh == h);
    if (!drawable) check(dw == -1 && dh == -1);
    return 0;
}
