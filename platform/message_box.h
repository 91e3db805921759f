#pragma once

#include <string>

namespace platform {

// Shows a message with a title over the running scene until it is tapped. It never
// blocks: the frame loop, timers and the scene underneath keep running (touches on
// the scene are held back while it shows). The message is logged as well.
void messageBox(const std::string& message, const std::string& title);

// The z-order and tag the box uses in the running scene.
constexpr int kMessageBoxZ = 100000;
constexpr int kMessageBoxTag = 0x6d7362;

}  // namespace platform
