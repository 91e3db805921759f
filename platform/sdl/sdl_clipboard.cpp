/*
 * Passes text to and from SDL's clipboard; a failed write is logged, a failed read gives an empty
 * string.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "platform/log.h"

namespace platform::sdl {

bool SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    log("clipboard: %s", SDL_GetError());
    return false;
}

std::string SdlClipboard::text() {
    if (!SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string copy(text);
    // SDL's string belongs to the caller, so it is freed once copied.
    SDL_free(text);
    return copy;
}

}  // namespace platform::sdl
