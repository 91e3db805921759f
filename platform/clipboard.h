#pragma once

#include <string>

namespace platform {

// The text the user copies between this app and others. Until a backend installs the
// system's (offscreen runs and tests have none), one kept in memory stands in for it, so
// that a copy can still be pasted within the same run.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // False, with a log line, when the text could not be placed.
    virtual bool setText(const std::string& text) = 0;
    // Empty when the clipboard holds no text. Text from other programs: check it before use.
    virtual std::string text() = 0;
};

// The clipboard the app uses.
Clipboard& clipboard();
void setClipboard(Clipboard* board);  // nullptr restores the one in memory

}  // namespace platform
