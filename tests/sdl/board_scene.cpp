/*
 * Paints the piece images into a PNG and builds a board screen whose sprites cut their frames from
 * it. The two halves share one layout, a column per kind and a row per side in cells of kCell
 * pixels, so a change to one needs the same change in the other. The constructor derives square_
 * and origin_ from the window size once; touchBegan and nudge later place the marker and the
 * moving piece from those same two values.
 */
#include "board_scene.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/director.h"
#include "platform/label.h"
#include "platform/sprite.h"

namespace sdl_demo {

using namespace platform;

namespace {

constexpr int kCell = 64;
// Back rank from a to h, by sheet column: rook, knight, bishop, queen, king, pawn.
constexpr int kBackRank[8] = {0, 1, 2, 3, 4, 2, 1, 0};

}  // namespace

bool writePieceSheet(const std::string& path) {
    // Six kinds by two sides at 64 px make a sheet of 384 x 128.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, 6 * kCell, 2 * kCell, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_FillRect(s, nullptr, 0);
    for (int side = 0; side < 2; ++side) {
        for (int kind = 0; kind < 6; ++kind) {
            const Uint8 body = side == 0 ? 240 : 30, edge = side == 0 ? 30 : 220;
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    // Measured from the pixel's centre, so the disc is symmetric: x = 0 gives
                    // -31.5 and x = 63 gives 31.5.
                    const float dx = x + 0.5f - kCell / 2.f, dy = y + 0.5f - kCell / 2.f;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    const float radius = kCell / 2.f - 4;
                    // Outside the radius of 28 the pixel keeps the zero fill, which is
                    // transparent.
                    if (r > radius) continue;
                    // A ring, and one notch per kind so the pieces differ.
                    bool mark =
                        r > radius - 3 || (std::fabs(dy) < 3 && std::fabs(dx) < 4 * (kind + 1));
                    // The notch reaches less than 4 px to each side for kind 0 and less than 24
                    // for kind 5, so even the widest ends inside the ring, which starts at 25.
                    const Uint8 v = mark ? edge : body;
                    // The pitch counts bytes and may include padding, so the row is found in bytes
                    // before it is indexed in pixels.
                    auto* row = static_cast<Uint8*>(s->pixels) + (side * kCell + y) * s->pitch;
                    reinterpret_cast<Uint32*>(row)[kind * kCell + x] =
                        SDL_MapRGBA(s->format, v, v, v, 255);
                }
            }
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

BoardLayer::BoardLayer(const std::string& sheetPath) {
    const Size win = Director::shared().winSize();
    // Rounded down to whole units, with the rest split into margins: a 320 x 480 window gives
    // squares of 40 and an origin of (0, 80).
    square_ = std::floor(std::min(win.width, win.height) / 8);
    origin_ = {(win.width - 8 * square_) / 2, (win.height - 8 * square_) / 2};
    addChild(LayerColor::create(Color4B{40, 60, 40, 255}), -1);
    for (int rank = 0; rank < 8; ++rank) {
        for (int file = 0; file < 8; ++file) {
            const bool light = (rank + file) % 2 == 1;
            auto sq =
                LayerColor::create(light ? Color4B{238, 238, 210, 255} : Color4B{118, 150, 86, 255},
                                   Size{square_, square_});
            sq->setPosition(origin_.x + file * square_, origin_.y + rank * square_);
            addChild(sq);
            // Ranks 0 and 1 belong to side 0, ranks 6 and 7 to side 1; -1 leaves the square empty.
            const int side = rank < 2 ? 0 : rank > 5 ? 1 : -1;
            if (side < 0) continue;
            const int kind = rank == 0 || rank == 7 ? kBackRank[file] : 5;
            auto piece = std::make_shared<Sprite>();
            // For rank 7, file 3 the kind is 3 and the side 1, so the frame starts at (192, 64).
            piece->setFrame({sheetPath, {kind * kCell, side * kCell, kCell, kCell}});
            piece->setScale(square_ / kCell);
            piece->setPosition(origin_.x + (file + 0.5f) * square_,
                               origin_.y + (rank + 0.5f) * square_);
            addChild(piece, 2);
            // The first piece made stands at rank 0, file 0; nudge moves that one.
            if (!mover_) mover_ = piece;
        }
    }
    // Its order of 1 keeps the marker below the pieces at 2 and the title at 3.
    marker_ = LayerColor::create(Color4B{255, 220, 0, 160}, Size{square_, square_});
    marker_->setVisible(false);
    addChild(marker_, 1);
    auto title = Label::create("Board", "Verdana", square_ / 2);
    title->setPosition(win.width / 2, win.height - square_ / 2);
    title_ = title;
    addChild(title, 3);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

ScenePtr BoardLayer::scene(const std::string& sheetPath) {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<BoardLayer>(sheetPath));
    return scene;
}

// The place depends on t alone, not on the last position: the sine runs the factor from 0.5 to
// 7.5, the centres of the first and last files.
void BoardLayer::nudge(float t) {
    mover_->setPosition(origin_.x + square_ * (0.5f + 3.5f * (1 + std::sin(t))),
                        origin_.y + square_ * 0.5f);
}

bool BoardLayer::touchBegan(Touch& t) {
    const Vec2 p = t.location - origin_;
    // The far edges are excluded, since a touch at exactly 8 * square_ would round to a ninth file
    // or rank.
    if (p.x < 0 || p.y < 0 || p.x >= 8 * square_ || p.y >= 8 * square_) return false;
    marker_->setPosition(origin_.x + std::floor(p.x / square_) * square_,
                         origin_.y + std::floor(p.y / square_) * square_);
    marker_->setVisible(true);
    return true;
}

void BoardLayer::keyBackClicked() { Director::shared().end(); }

void BoardLayer::keyMenuClicked() { title_->setVisible(!title_->isVisible()); }

}  // namespace sdl_demo
