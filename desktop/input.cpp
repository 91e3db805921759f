/*
 * Turns one SDL event into what it means to the app and keeps no state: whether a press is already
 * down, or the app already in the background, is for the caller to track. Events of no interest
 * break out of the switch and come back as Kind::None.
 */
#include "desktop/input.h"

namespace desktop {

Input translate(const SDL_Event& e, int height) {
    using Kind = Input::Kind;
    // Flips y: in a window 800 high, a click at y 790 becomes world y 10.
    auto at = [&](Kind k, int x, int y) {
        return Input{k, {static_cast<float>(x), static_cast<float>(height - y)}};
    };
    switch (e.type) {
        case SDL_QUIT:
            return {Kind::Close, {}};
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    return {Kind::Background, {}};
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    return {Kind::Foreground, {}};
                case SDL_WINDOWEVENT_EXPOSED:
                    return {Kind::Redraw, {}};
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                return at(Kind::TouchBegan, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            // The state mask tells a drag from a mouse that merely hovers.
            if (e.motion.state & SDL_BUTTON_LMASK)
                return at(Kind::TouchMoved, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                return at(Kind::TouchEnded, e.button.x, e.button.y);
            break;
        case SDL_KEYDOWN:
            // A held key keeps sending key-down events; dropping the repeats makes one press act
            // once.
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_BACKSPACE:
                case SDLK_AC_BACK:
                    return {Kind::BackKey, {}};
                case SDLK_F1:
                case SDLK_MENU:
                    return {Kind::MenuKey, {}};
            }
            break;
    }
    return {};
}

}  // namespace desktop
