#pragma once

#include <SDL.h>

#include "platform/geometry.h"

// The colour of the pixel covering world unit square (x, y), y up from the bottom.
inline platform::Color4B pixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    platform::Color4B c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}
