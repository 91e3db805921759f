#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Plain printf-style log lines, no levels. Each call is one line; a trailing
// newline in the format is not doubled. What a line quotes may come from outside (a
// puzzle line, an engine's answer), so control bytes and bytes that are no UTF-8 are
// written as \xNN, and a line is cut after kMaxLogLine bytes with a note of its length.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline constexpr size_t kMaxLogLine = 400;

// Replaces where log lines go (standard error by default); an empty function
// restores the default. Tests use it to read what was logged.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace platform
