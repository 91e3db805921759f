/*
 * Checks how translate turns single SDL events into Input values. The events are built by hand, so
 * the tests open no window and pump no queue; three small helpers zero an event and fill in the
 * part that its type selects.
 */
#include "desktop/input.h"

#include <gtest/gtest.h>

namespace {

using desktop::Input;
using desktop::translate;
using Kind = Input::Kind;

// `held` is the mask of pressed buttons and counts for motion alone; `button` counts for presses
// and releases alone.
SDL_Event mouse(Uint32 type, Uint8 button, int x, int y, Uint32 held = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so writing both parts would let one overwrite the other.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = held;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The second argument of translate is the window height, from which y is subtracted: at 800, a y
// of 0 becomes 800 and 700 becomes 100.
TEST(Input, LeftMouseIsOneFingerWithYUp) {
    const Input down = translate(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0), 800);
    EXPECT_EQ(down.kind, Kind::TouchBegan);
    EXPECT_EQ(down.point, (platform::Vec2{10, 800}));
    const Input move = translate(mouse(SDL_MOUSEMOTION, 0, 30, 700, SDL_BUTTON_LMASK), 800);
    EXPECT_EQ(move.kind, Kind::TouchMoved);
    EXPECT_EQ(move.point, (platform::Vec2{30, 100}));
    EXPECT_EQ(translate(mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 700), 800).kind,
              Kind::TouchEnded);
    // Motion without the left button held is a mouse passing over, not a finger, and gives no
    // input.
    EXPECT_EQ(translate(mouse(SDL_MOUSEMOTION, 0, 30, 700), 800).kind, Kind::None);
    EXPECT_EQ(translate(mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), 800).kind, Kind::None);
}

TEST(Input, KeysAndWindowEvents) {
    struct Case {
        SDL_Event e;
        Kind want;
    } cases[] = {
        {key(SDLK_ESCAPE), Kind::BackKey},
        {key(SDLK_BACKSPACE), Kind::BackKey},
        {key(SDLK_ESCAPE, 1), Kind::None},  // a held key acts once
        {key(SDLK_F1), Kind::MenuKey},
        {key(SDLK_a), Kind::None},
        {window(SDL_WINDOWEVENT_MINIMIZED), Kind::Background},
        {window(SDL_WINDOWEVENT_RESTORED), Kind::Foreground},
        {window(SDL_WINDOWEVENT_EXPOSED), Kind::Redraw},
        {SDL_Event{.type = SDL_QUIT}, Kind::Close},
    };
    // The event type is printed on failure to tell which group of cases broke; the height of 480
    // plays no part in the kinds checked here.
    for (const Case& c : cases) EXPECT_EQ(translate(c.e, 480).kind, c.want) << c.e.type;
}

}  // namespace
