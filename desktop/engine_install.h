#pragma once

#include <string>

namespace desktop {

// Copies the engine program to <filesDir>/engine.exe and makes it executable, as the
// app's launcher does on a phone. The copy is written as writeFileAtomically writes (a
// fresh temporary file, never through a link) and replaces an old one by rename, so a copy
// still running from an earlier start is not disturbed. False with the reason in `error`.
bool installEngine(const std::string& source, const std::string& filesDir, std::string* error);

}  // namespace desktop
