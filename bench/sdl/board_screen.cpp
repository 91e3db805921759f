/*
 * Lays out the start position from sprites of the shared frame cache, so frames can be drawn
 * without a game behind them. loadSheet has to run first, because the layer's constructor looks
 * its squares and pieces up by frame name. After that nothing is rebuilt: nudge only moves the one
 * pawn whose sprite was kept.
 */
#include "bench/sdl/board_screen.h"

#include <cctype>
#include <cmath>

#include "app/resource_class.h"
#include "game/board_view.h"
#include "platform/director.h"
#include "platform/resources.h"

namespace bench {

using namespace platform;

namespace {
constexpr char kBackRank[] = "rnbqkbnr";
}  // namespace

bool loadSheet(const std::string& resourceDir, Size win) {
    const ResourceClass rc = chooseResourceClass(win);
    Resources::shared().setSearchPaths(
        {resourceDir + "/" + rc.folder, resourceDir + "/common", resourceDir + "/fonts"});
    // The cache outlives each window, so frames of a size opened earlier are dropped before this
    // class's are added.
    SpriteFrameCache::shared().clear();
    return SpriteFrameCache::shared().addSpriteFramesWithFile("chess1" + rc.suffix + ".plist");
}

BoardLayer::BoardLayer(int boardSet, int pieceSet) {
    const float s = chooseResourceClass(Director::shared().winSize()).imageScale;
    square_ = boardview::squareEdge(boardSet, s);
    points_ = boardview::SquarePoints(Director::shared().winSize(), square_);
    addChild(LayerColor::create(Color4B{64, 64, 64, 255}), -1);
    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 1; file <= 8; ++file) {
            auto sq = Sprite::createWithFrameName(
                boardview::squareFrame(boardview::isLight(file, rank), boardSet));
            sq->setScale(s);
            sq->setPosition(points_.at(file, rank));
            addChild(sq, 0);
        }
    }
    for (int rank : {1, 2, 7, 8}) {
        for (int file = 1; file <= 8; ++file) {
            // The back rank is read by file: on rank 1, file 5 takes index 4, 'k', which the next
            // line turns into White's 'K'.
            const char letter = rank == 1 || rank == 8 ? kBackRank[file - 1] : 'p';
            const char piece = rank < 3 ? static_cast<char>(std::toupper(letter)) : letter;
            auto sprite = Sprite::createWithFrameName(boardview::pieceFrame(piece, pieceSet));
            sprite->setScale(s);
            sprite->setPosition(points_.at(file, rank));
            addChild(sprite, 1);
            if (rank == 2 && file == 1) mover_ = sprite;
        }
    }
}

void BoardLayer::nudge(float t) {
    const Vec2 a2 = points_.at(1, 2);
    // 1 - cos(t) runs from 0 to 2, so the pawn starts on a2, glides seven squares to h2 and
    // returns.
    mover_->setPosition(a2.x + square_ * 3.5f * (1 - std::cos(t)), a2.y);
}

}  // namespace bench
