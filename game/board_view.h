#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/position.h"
#include "platform/geometry.h"

// How a board looks on screen, shared by every screen that draws one: the sprite-sheet
// frames of squares and pieces, the edge of a square, the centre point of every square
// and which square a touch point falls on.
namespace boardview {

// "boardw_%d.png" (light) or "boardb_%d.png" (dark) of a board set.
std::string squareFrame(bool light, int boardSet);
// "wp_%d.png" for a white pawn, "p_%d.png" for a black one, of a piece set.
std::string pieceFrame(char letter, int pieceSet);
// a1 is dark: a square is light when file + rank is odd.
inline bool isLight(int file, int rank) { return (file + rank) % 2 == 1; }
// The edge of a square: the width of the board set's light-square frame times the image
// scale; 0 when the frame is not loaded.
float squareEdge(int boardSet, float imageScale);

// How far the coordinates stand from the centres of the edge squares: the rank digits
// beside the a-file, the file letters below rank 1. The high-definition class's 50 and 55
// points in every class, so that the labels stay on screen on the smallest window.
struct CoordinateGaps {
    float rank = 0, file = 0;
};
inline CoordinateGaps coordinateGaps(float imageScale, float resScale) {
    return {25 * imageScale * resScale, 27.5f * imageScale * resScale};
}

// Centre points of the 64 squares [file][rank]. In the normal orientation rank 1 is at
// the bottom and rank 8 is centred one square below 0.9 of the window height.
class SquarePoints {
  public:
    SquarePoints() = default;
    SquarePoints(platform::Size win, float edge);

    platform::Vec2 at(game::Square sq) const { return points_[sq.file][sq.rank]; }
    platform::Vec2 at(int file, int rank) const { return points_[file][rank]; }
    // A half turn: every square takes the point of the square opposite.
    void flip();
    // The square whose box of `box` x `box` around its point holds `p`. Files are tried
    // 1 to 8 and ranks 1 to 8; the first rank of a file that matches is taken and a
    // match in a later file replaces it.
    std::optional<game::Square> squareAt(platform::Vec2 p, float box) const;

  private:
    std::array<std::array<platform::Vec2, 9>, 9> points_{};
};

}  // namespace boardview
