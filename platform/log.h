#pragma once

#include <functional>
#include <string>

namespace platform {

// Plain printf-style log lines, no levels. Each call is one line; a trailing
// newline in the format is not doubled.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go (standard error by default); an empty function
// restores the default. Tests use it to read what was logged.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace platform
