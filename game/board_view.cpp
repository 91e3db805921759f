/*
 * Builds the image names of squares and pieces and maps squares to screen points and back. The
 * edge from squareEdge is what spaces the points of SquarePoints. After that, flip exchanges the
 * stored points themselves, so lookups and touch tests follow the board's orientation without
 * knowing it.
 */
#include "game/board_view.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/sprite.h"

namespace boardview {

std::string squareFrame(bool light, int boardSet) {
    char name[32];
    std::snprintf(name, sizeof name, "board%c_%d.png", light ? 'w' : 'b', boardSet);
    return name;
}

std::string pieceFrame(char letter, int pieceSet) {
    char name[32];
    if (letter >= 'A' && letter <= 'Z')
        std::snprintf(name, sizeof name, "w%c_%d.png",
                      std::tolower(static_cast<unsigned char>(letter)), pieceSet);
    else
        std::snprintf(name, sizeof name, "%c_%d.png", letter, pieceSet);
    return name;
}

float squareEdge(int boardSet, float imageScale) {
    const platform::SpriteFrame* light =
        platform::SpriteFrameCache::shared().frame(squareFrame(true, boardSet));
    return light ? light->rect.w * imageScale : 0;
}

SquarePoints::SquarePoints(platform::Size win, float edge) {
    // Files spread evenly around the window's middle: file 1 lies 3.5 edges left of it, file 8 3.5
    // edges right. Index 0 stays unused.
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            points_[file][rank] = {win.width / 2 + (file - 4.5f) * edge,
                                   0.9f * win.height + (rank - 9) * edge};
}

void SquarePoints::flip() {
    // Half the ranks are enough, since each swap settles two squares, such as a1 and h8; going on
    // to rank 8 would swap them all back.
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 4; ++rank)
            std::swap(points_[file][rank], points_[9 - file][9 - rank]);
}

std::optional<game::Square> SquarePoints::squareAt(platform::Vec2 p, float box) const {
    std::optional<game::Square> found;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const platform::Vec2 c = points_[file][rank];
            if (std::fabs(p.x - c.x) <= box / 2 && std::fabs(p.y - c.y) <= box / 2) {
                found = game::Square{file, rank};
                break;
            }
        }
    return found;
}

}  // namespace boardview
