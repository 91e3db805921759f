#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <string>

#include "game/position.h"
#include "tests/fixtures/pixels.h"

// The game screen and the puzzle chooser at 480 x 800 as the desktop app draws them:
// where their squares are for a script, and what their screenshots show.
namespace shots {

// Centre of a square, in the app's points (origin bottom left): squares of 54 points, the
// bottom left one at (51, 288); a1 there unless the board is turned for black.
inline int squareX(const char* square, bool turned = false) {
    const int file = square[0] - 'a';
    return 51 + 54 * (turned ? 7 - file : file);
}
inline int squareY(const char* square, bool turned = false) {
    const int rank = square[1] - '1';
    return 288 + 54 * (turned ? 7 - rank : rank);
}
// "tap X Y" on the square, a line of a script.
inline std::string tapSquare(const char* square, bool turned = false) {
    return "tap " + std::to_string(squareX(square, turned)) + " " +
           std::to_string(squareY(square, turned)) + "\n";
}
// A move by two taps.
inline std::string tapMove(const char* from, const char* to, bool turned = false) {
    return tapSquare(from, turned) + tapSquare(to, turned);
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A screenshot as 32-bit pixels; empty when the file cannot be read.
inline Surface load(const std::string& file) {
    Surface raw(IMG_Load(file.c_str()), SDL_FreeSurface);
    if (!raw) return {nullptr, SDL_FreeSurface};
    return {SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface};
}

// A piece stands on the square: every piece has dark outlines across its middle, which
// neither square colour nor the move highlight has.
inline bool occupied(SDL_Surface* shot, const char* square, bool turned = false) {
    const int x = squareX(square, turned), y = squareY(square, turned);
    int dark = 0;
    for (int dx : {-6, 0, 6})
        for (int dy = -20; dy <= 20; ++dy) {
            const platform::Color4B c = pixelAt(shot, x + dx, y + dy);
            dark += std::max({c.r, c.g, c.b}) < 100;
        }
    return dark >= 3;
}

// The squares of `squares` (a list such as "e2 e4") that hold a piece, in the same form.
inline std::string occupiedOf(SDL_Surface* shot, const std::string& squares, bool turned = false) {
    std::string out;
    for (size_t i = 0; i + 1 < squares.size(); i += 3) {
        const std::string sq = squares.substr(i, 2);
        if (occupied(shot, sq.c_str(), turned)) out += (out.empty() ? "" : " ") + sq;
    }
    return out;
}

// The squares whose look (a piece or none) differs from `board`, white at the bottom.
inline std::string squaresUnlike(SDL_Surface* shot, const game::Board& board) {
    std::string out;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const std::string sq = game::squareName({file, rank});
            if (occupied(shot, sq.c_str()) != (board[file][rank] != 0))
                out += (out.empty() ? "" : " ") + sq;
        }
    return out;
}

// The message box's panel, light grey, covers the left of the board's middle.
inline bool messageBoxShown(SDL_Surface* shot) {
    const platform::Color4B c = pixelAt(shot, 50, 470);
    return c.r == 245 && c.g == 245 && c.b == 245;
}

// The result panel, warm cream, covers the fifth rank's middle squares (the board's
// squares are cool greys and blues).
inline bool resultPanelShown(SDL_Surface* shot) {
    for (const char* sq : {"d5", "e5"}) {
        const platform::Color4B c = pixelAt(shot, squareX(sq), squareY(sq));
        if (c.r < c.b + 10) return false;
    }
    return true;
}

// The puzzle chooser's row `n` (from 1) shows its done mark, a blue dot near the right
// end of the row: rows are 60 points high, the first one's top at the top bar (y 720).
inline bool doneMarkShown(SDL_Surface* shot, int n) {
    const int x = 405, y = 690 - 60 * (n - 1);
    int blue = 0;
    for (int dx = -6; dx <= 6; dx += 2)
        for (int dy = -8; dy <= 8; dy += 2) {
            const platform::Color4B c = pixelAt(shot, x + dx, y + dy);
            blue += c.b > c.r + 80;
        }
    return blue >= 3;
}

}  // namespace shots
