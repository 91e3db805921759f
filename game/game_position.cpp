// The position state of the game screen: reading a position text onto the board with its
// sprites and status labels, and writing the board back as text.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/game_scene.h"
#include "platform/log.h"

using namespace platform;
using game::Square;

// Order matters here: the braces fill the struct by position, white king side, white queen side,
// black king side, black queen side.
game::CastlingRights GameScene::castlingRights() const {
    return {setup.castleWhiteKing, setup.castleWhiteQueen, setup.castleBlackKing,
            setup.castleBlackQueen};
}

// Leaves setup.noCastling alone; StringJX sets that flag separately, and toFen passes both to
// castlingText.
void GameScene::setCastlingRights(game::CastlingRights rights) {
    setup.castleWhiteKing = rights.whiteKing;
    setup.castleWhiteQueen = rights.whiteQueen;
    setup.castleBlackKing = rights.blackKing;
    setup.castleBlackQueen = rights.blackQueen;
}

// The tag from pieceTag is how other code finds the sprite again: a piece on file 5, rank 4 gets
// 54. The raw pointer is taken before std::move empties `sprite`.
Node* GameScene::addPieceSprite(char letter, Square sq) {
    auto sprite = Sprite::createWithFrameName(boardview::pieceFrame(letter, pieceStyle));
    sprite->setPosition(squarePos.at(sq));
    sprite->setScale(0.9f * imageScale);
    Node* raw = sprite.get();
    addChild(std::move(sprite), 1, pieceTag(sq));
    return raw;
}

// A rejected text returns before any state changes. Sprites and labels are added without removing
// earlier ones, so the layer should hold none when this runs.
bool GameScene::StringJX(const std::string& fen) {
    std::optional<game::FenPosition> pos = game::readFen(fen);
    if (!pos) {
        log("position %s", fen.c_str());
        return false;
    }
    fenFields.clear();
    // Splits at single spaces, so two in a row give an empty field. For the last field `space` is
    // npos; the count is then huge and substr stops at the end of the text.
    for (size_t start = 0;;) {
        size_t space = fen.find(' ', start);
        fenFields.push_back(fen.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }

    // Files and ranks run from 1 to 8; index 0 is not a square.
    board = pos->board;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            if (board[file][rank]) addPieceSprite(board[file][rank], {file, rank});

    // In mode 3 the user's colour stays as it was and the side to move is only noted; otherwise
    // the side to move becomes the user's.
    if (setup.mode == 3) {
        setup.fenWhiteToMove = pos->whiteToMove;
    } else {
        setup.colour = pos->whiteToMove ? "white" : "black";
        playerWhite = pos->whiteToMove;
    }
    setCastlingRights(pos->castling);
    setup.noCastling = pos->noCastling;
    setup.enPassant = pos->enPassant;
    setup.halfMoveClock = pos->halfMoveClock;
    setup.fullMoveNumber = 0;
    // A text without a move number keeps the current one.
    if (pos->moveNumber) moveNumber = *pos->moveNumber;

    const float W = winSize.width, s = imageScale, r = resScale;
    const float y0 = squarePos.at(8, 8).y + 28 * s * r;
    // The status line starts at the board's left edge and grows to the right, up to the
    // black clock's caption (or the window's edge when there are no clocks).
    const float edge = std::fabs(squarePos.at(2, 8).x - squarePos.at(1, 8).x);
    // Taking the smaller x of the two corner squares finds the left edge whichever way the board
    // is turned.
    const float left = std::min(squarePos.at(1, 8).x, squarePos.at(8, 8).x) - edge / 2;
    statusRoom = W - 2 * left;
    auto status = drawLabels("", "Verdana", {left, y0}, r * kStatusFactor);
    status->setAnchorPoint({0, 0.5f});
    addChild(status, 0, kStatusTag);
    if (setup.mode == 1) {
        struct Clock {
            const char* colour;
            float x;
            int tag;
        };
        for (const Clock& c : {Clock{"white", W - 50 * s * r, kWhiteClockTag},
                               Clock{"black", squarePos.at(5, 8).x, kBlackClockTag}}) {
            auto clock = drawLabels("0:00", "Verdana", {c.x, y0}, r * 0.3f);
            clock->setAnchorPoint({0, 0.5f});
            addChild(clock, 0, c.tag);
            // Caption and time share c.x: the caption ends there and the time starts there.
            auto caption = drawLabels(text(c.colour) + ":", "Verdana", {c.x, y0}, r * 0.3f);
            caption->setAnchorPoint({1, 0.5f});
            if (c.tag == kBlackClockTag)
                statusRoom = caption->boundingBox().minX() - edge / 4 - left;
            addChild(caption, 0);
        }
    }
    // Needs the label added and statusRoom final, since setStatus looks the label up by tag and
    // fits the text to that width.
    setStatus(text(setup.colour) + " " + text("moves"));
    whiteAtBottom = whiteToMove = playerWhite;
    return true;
}

// The side field comes from playerWhite, not whiteToMove: a user playing white gives "b".
// storedFen flips playerWhite around this call to get the other side.
std::string GameScene::toFen() const {
    std::string fen = game::placementText(board);
    fen += playerWhite ? " b " : " w ";
    fen += game::castlingText(castlingRights(), setup.noCastling);
    fen += " " + setup.enPassant + " " + std::to_string(setup.halfMoveClock) + " " +
           std::to_string(moveNumber);
    return fen;
}
