// The position on screen: a position text read into the game with its sprites, the status
// line and clock labels, and the game written back as text.
#include <algorithm>
#include <cmath>

#include "game/game_scene.h"
#include "platform/log.h"

using namespace platform;
using game::Square;

namespace {
constexpr Color3B kHeaderText{70, 50, 40};  // the status and clocks on the header's beige
}  // namespace

const game::Board& GameScene::board() const {
    static const game::Board kEmpty{};
    return state_ ? state_->board() : kEmpty;
}

Node* GameScene::addPieceSprite(char letter, Square sq) {
    auto sprite = Sprite::createWithFrameName(boardview::pieceFrame(letter, pieceStyle_));
    sprite->setPosition(squarePos_.at(sq));
    sprite->setScale(0.9f * imageScale);
    Node* raw = sprite.get();
    addChild(std::move(sprite), 1, pieceTag(sq));
    return raw;
}

void GameScene::redrawPieces() {
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            while (getChildByTag(pieceTag({file, rank}))) removeChildByTag(pieceTag({file, rank}));
            if (const char c = board()[file][rank]) addPieceSprite(c, {file, rank});
        }
}

bool GameScene::StringJX(const std::string& fen) {
    std::optional<bool> userWhite;
    if (setup_.mode == game::mode::kEdited) userWhite = setup_.colour == "white";
    std::string why;
    state_ = game::GameState::begin(fen, userWhite, &why);
    if (!state_) {
        log("position %s: %s", fen.c_str(), why.c_str());
        return false;
    }
    const bool whiteMoves = state_->whiteToMove();
    if (setup_.mode == game::mode::kEdited)
        setup_.fenWhiteToMove = whiteMoves;
    else
        setup_.colour = whiteMoves ? "white" : "black";
    redrawPieces();
    addStatusAndClocks();
    // A position that starts in check says so, with the king marked.
    reportCheck(whiteMoves);
    setStatus(turnText());
    whiteAtBottom_ = whiteMoves;
    return true;
}

void GameScene::addStatusAndClocks() {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    // Between the board and the header there is no room for a line at every size: it sits
    // in the header's lower band, under the home and settings buttons, in a dark colour.
    const float headerBottom = H - 60 * s * r, buttonsBottom = 0.95f * H - 17.5f * s * r;
    const float y0 = (headerBottom + buttonsBottom) / 2;
    // The status line starts at the board's left edge and grows to the right, up to the
    // black clock's caption (or the window's edge when there are no clocks).
    const float edge = std::fabs(squarePos_.at(2, 8).x - squarePos_.at(1, 8).x);
    const float left = std::min(squarePos_.at(1, 8).x, squarePos_.at(8, 8).x) - edge / 2;
    statusRoom = W - 2 * left;
    auto status = drawLabels("", "Verdana", {left, y0}, r * kStatusFactor);
    status->setAnchorPoint({0, 0.5f});
    status->setColor(kHeaderText);
    addChild(status, 1, kStatusTag);
    if (setup_.mode != game::mode::kEngine) return;
    struct Clock {
        const char* colour;
        float x;
        int tag;
    };
    for (const Clock& c : {Clock{"white", W - 50 * s * r, kWhiteClockTag},
                           Clock{"black", squarePos_.at(5, 8).x, kBlackClockTag}}) {
        auto clock = drawLabels("0:00", "Verdana", {c.x, y0}, r * 0.3f);
        clock->setAnchorPoint({0, 0.5f});
        clock->setColor(kHeaderText);
        addChild(clock, 1, c.tag);
        auto caption = drawLabels(text(c.colour) + ":", "Verdana", {c.x, y0}, r * 0.3f);
        caption->setAnchorPoint({1, 0.5f});
        caption->setColor(kHeaderText);
        if (c.tag == kBlackClockTag) statusRoom = caption->boundingBox().minX() - edge / 4 - left;
        addChild(caption, 1, c.tag == kWhiteClockTag ? kWhiteCaptionTag : kBlackCaptionTag);
    }
}

std::string GameScene::toFen() const { return state_ ? state_->fen() : std::string(); }
