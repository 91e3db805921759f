#pragma once

#include <SDL.h>

#include "platform/geometry.h"

namespace desktop {

// What a window event means to the app.
struct Input {
    enum class Kind {
        None,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        BackKey,
        MenuKey,
        Background,
        Foreground,
        Close,
        Redraw
    };
    Kind kind = Kind::None;
    platform::Vec2 point;  // world point of a touch
};

// The left mouse button is the one finger; Escape and Backspace are the back key, F1
// the menu key; minimise/hide and restore/show are background and foreground. Window
// pixels (y down) become world points (y up) of a window `height` high.
Input translate(const SDL_Event& e, int height);

}  // namespace desktop
