/*
 * Formats a log line, makes it printable and hands it to the installed sink, or to standard error
 * when there is none. The sink lives in one function-local static, which setLogSink replaces and
 * log reads on each call.
 */
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at `p`, 0 if there
// is none.
size_t utf8Length(const unsigned char* p, size_t left) {
    const unsigned char c = p[0];
    // C0 and C1 could only start overlong forms, and F5 upwards would lie beyond U+10FFFF.
    const size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
    if (n == 0 || n > left) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    // No overlong forms, surrogates or code points beyond U+10FFFF.
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F) || (c == 0xF0 && p[1] < 0x90) ||
        (c == 0xF4 && p[1] > 0x8F))
        return 0;
    return n;
}

// The line as it is written: bytes escaped, cut at kMaxLogLine.
std::string printable(const std::string& raw) {
    std::string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw.data());
    size_t i = 0;
    // The limit is tested before each character, so none is split: at 399 bytes a four-byte escape
    // still goes in, giving 403 before the note.
    while (i < raw.size() && out.size() < kMaxLogLine) {
        const unsigned char c = bytes[i];
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
        } else if (size_t n = c >= 0x80 ? utf8Length(bytes + i, raw.size() - i) : 0) {
            out.append(raw, i, n);
            i += n;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
            ++i;
        }
    }
    if (i < raw.size()) out += " ... (cut, " + std::to_string(raw.size()) + " bytes)";
    return out;
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // This pass only measures, and it uses up its va_list, hence the copy. A negative result, a
    // formatting error, leaves the line empty.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(line.data(), line.size() + 1, fmt, args);
    va_end(args);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // Trailing newlines had to go first, or they would show as \x0A.
    line = printable(line);
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSink s) { sink() = std::move(s); }

}  // namespace platform
