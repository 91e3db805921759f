#pragma once

#include "platform/clipboard.h"

namespace platform::sdl {

// The system's clipboard through SDL; needs SDL's video subsystem up for its whole life.
class SdlClipboard : public Clipboard {
  public:
    bool setText(const std::string& text) override;
    std::string text() override;
};

}  // namespace platform::sdl
