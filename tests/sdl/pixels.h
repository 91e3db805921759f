#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/geometry.h"
#include "scratch.h"

constexpr platform::Color4B kBlack{0, 0, 0, 255};
constexpr platform::Color4B kRed{255, 0, 0, 255};
constexpr platform::Color4B kGreen{0, 255, 0, 255};
constexpr platform::Color4B kBlue{0, 0, 255, 255};
constexpr platform::Color4B kWhite{255, 255, 255, 255};

// The colour of the pixel covering world unit square (x, y), y up from the bottom.
inline platform::Color4B pixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    platform::Color4B c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// 10 x 10 with a transparent 1 px border; inside, 4 x 4 quadrants seen as the PNG
// stores them (top row first): red | blue over green | white.
inline std::string writeQuadrantImage() {
    const std::string path = scratchPath("quadrants.png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    auto fill = [&](int x, int y, platform::Color4B c) {
        SDL_Rect r{x, y, 4, 4};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(1, 1, kRed);
    fill(5, 1, kBlue);
    fill(1, 5, kGreen);
    fill(5, 5, kWhite);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}
