#include "bench/sdl/board_screen.h"

#include <cmath>
#include <cstdio>

#include "app/resource_class.h"
#include "platform/director.h"
#include "platform/resources.h"

namespace bench {

using namespace platform;

namespace {

constexpr char kBackRank[] = "rnbqkbnr";

std::string squareName(bool light, int set) {
    char name[32];
    std::snprintf(name, sizeof name, "board%c_%d.png", light ? 'w' : 'b', set);
    return name;
}

std::string pieceName(char letter, bool white, int set) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%c_%d.png", white ? "w" : "", letter, set);
    return name;
}

}  // namespace

bool loadSheet(const std::string& resourceDir, Size win) {
    const ResourceClass rc = chooseResourceClass(win);
    Resources::shared().setSearchPaths(
        {resourceDir + "/" + rc.folder, resourceDir + "/common", resourceDir + "/fonts"});
    SpriteFrameCache::shared().clear();
    return SpriteFrameCache::shared().addSpriteFramesWithFile("chess1" + rc.suffix + ".plist");
}

BoardLayer::BoardLayer(int boardSet, int pieceSet) {
    const float s = chooseResourceClass(Director::shared().winSize()).imageScale;
    const SpriteFrame* light = SpriteFrameCache::shared().frame(squareName(true, boardSet));
    square_ = light ? light->rect.w * s : 0;
    addChild(LayerColor::create(Color4B{64, 64, 64, 255}), -1);
    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 1; file <= 8; ++file) {
            // a1 is a dark square.
            auto sq = Sprite::createWithFrameName(squareName((file + rank) % 2 == 1, boardSet));
            sq->setScale(s);
            sq->setPosition(squareCentre(file, rank));
            addChild(sq, 0);
        }
    }
    for (int rank : {1, 2, 7, 8}) {
        for (int file = 1; file <= 8; ++file) {
            const char letter = rank == 1 || rank == 8 ? kBackRank[file - 1] : 'p';
            auto piece = Sprite::createWithFrameName(pieceName(letter, rank < 3, pieceSet));
            piece->setScale(s);
            piece->setPosition(squareCentre(file, rank));
            addChild(piece, 1);
            if (rank == 2 && file == 1) mover_ = piece;
        }
    }
}

Vec2 BoardLayer::squareCentre(int file, int rank) const {
    const Size win = Director::shared().winSize();
    return {win.width / 2 + (file - 4.5f) * square_, 0.9f * win.height + (rank - 9) * square_};
}

void BoardLayer::nudge(float t) {
    const Vec2 a2 = squareCentre(1, 2);
    mover_->setPosition(a2.x + square_ * 3.5f * (1 - std::cos(t)), a2.y);
}

}  // namespace bench
