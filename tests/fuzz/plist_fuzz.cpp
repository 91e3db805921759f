// Any bytes as a property list: the reader never crashes, and what it reads writes out
// in a form that reads back to the same document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<platform::Value> root = platform::parsePlist(text, &error);
    if (!root) return 0;
    const std::string written = platform::writePlist(*root);
    std::optional<platform::Value> again = platform::parsePlist(written, &error);
    // Compared as written text: a real NaN is unequal to itself as a value.
    if (!again || platform::writePlist(*again) != written) std::abort();
    return 0;
}
