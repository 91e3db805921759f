#pragma once

#include "platform/director.h"

// Runs the director's frames for `seconds` of virtual time.
inline void step(float seconds, float frame = 1.f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += frame) platform::Director::shared().tick(frame);
}

// A touch that begins and ends at one point.
inline void tap(platform::Vec2 p) {
    auto& td = platform::Director::shared().touchDispatcher();
    td.touchBegan(1, p);
    td.touchEnded(1, p);
}
