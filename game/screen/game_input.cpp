// The touch board: picking up a piece, dragging or tapping it to a target, and the
// promotion panel.
#include <cstdio>

#include "app/prefs.h"
#include "game/game_scene.h"
#include "game/rules.h"
#include "platform/action.h"
#include "platform/menu.h"

using namespace platform;
using game::Square;

namespace {
// Sizes in points of the high-definition class (r = 2), scaled by s and r / 2 like the
// squares, so that on the smallest window a touch box stays inside its square.
constexpr float kHitBox = 33;        // edge of a square's touch box
constexpr float kLift = 20;          // a dragged piece sits this far above the finger
constexpr float kReturnTime = 0.5f;  // a piece dropped off its targets slides back
}  // namespace

std::optional<Square> GameScene::squareUnder(Vec2 p) const {
    return squarePos_.squareAt(p, kHitBox * imageScale * resScale);
}

void GameScene::returnPickedPiece() {
    hideHighlights();
    if (Node* sprite = getChildByTag(pieceTag(fromSquare)))
        sprite->runAction(moveTo(kReturnTime, squarePos_.at(fromSquare)));
}

bool GameScene::touchBegan(Touch& touch) {
    if (!state_ || !state_->allows(game::Control::BoardTouch)) return false;
    if (state_->phase() == game::Phase::ChoosingColour) {
        Node* panel = getChildByTag(kColourPanelTag);
        Node* picture = panel ? panel->getChildByTag(kColourPictureTag) : nullptr;
        if (!picture || !picture->boundingBox().contains(panel->convertToNodeSpace(touch.location)))
            backStart();
        return false;
    }
    if (state_->phase() == game::Phase::ConfirmingNewGame) {
        Node* question = getChildByTag(kQuestionTag);
        if (!question || !question->boundingBox().contains(touch.location)) newGameAnswer(false);
        return false;
    }
    hideHighlights();
    std::optional<Square> sq = squareUnder(touch.location);
    if (!sq) return false;
    removeMarkers();
    const char letter = board()[sq->file][sq->rank];
    const bool own = playerWhite() ? game::isWhitePiece(letter) : game::isBlackPiece(letter);
    if (!own) {
        if (pieceSelected_ && targetMarks_[sq->file][sq->rank] == 1) return true;
        return false;
    }
    pickUp(*sq);
    if (Node* h = getChildByTag(kHighlightFromTag)) {
        h->setVisible(true);
        h->setPosition(squarePos_.at(*sq));
    }
    return true;
}

void GameScene::pickUp(Square sq) {
    playEffect("button.wav");
    showMarks = prefs::tips();
    pickedPiece = board()[sq.file][sq.rank];
    showMove(sq.file, sq.rank, pickedPiece);
    fromSquare = sq;
    pieceSelected_ = true;
    // Added again so that it is drawn above the other pieces.
    pickedSprite = getChildByTag(pieceTag(sq));
    if (pickedSprite) {
        NodePtr keep = pickedSprite->shared_from_this();
        removeChild(pickedSprite);
        addChild(keep, 1, pieceTag(sq));
    }
}

void GameScene::touchMoved(Touch& touch) {
    if (!state_ || !state_->allows(game::Control::BoardTouch)) return;
    removeMarkers();
    std::optional<Square> sq = squareUnder(touch.location);
    Node* from = getChildByTag(kHighlightFromTag);
    Node* to = getChildByTag(kHighlightToTag);
    const Square origin = fromSquare;
    if (from && to) {
        from->setVisible(true);
        to->setVisible(true);
        if (sq) {
            to->setPosition(squarePos_.at(*sq));
            to->setScale(imageScale + 0.4f);
        }
        from->setPosition(squarePos_.at(origin));
    }
    if (sq && *sq == origin) return;
    pickedSprite = getChildByTag(pieceTag(origin));
    if (!pickedSprite) return;
    pickedSprite->setPosition(touch.location + Vec2{0, kLift * imageScale * resScale});
    pickedSprite->setScale(imageScale + 0.3f);
}

void GameScene::touchEnded(Touch& touch) {
    if (!state_ || !state_->allows(game::Control::BoardTouch)) return;
    const Square origin = fromSquare;
    pickedSprite = getChildByTag(pieceTag(origin));
    if (pickedSprite) pickedSprite->setScale(imageScale * 0.9f);
    if (Node* to = getChildByTag(kHighlightToTag)) to->setScale(imageScale);
    std::optional<Square> sq = squareUnder(touch.location);
    if (!sq) {
        returnPickedPiece();
        return;
    }
    const char letter = board()[sq->file][sq->rank];
    const bool own = playerWhite() ? game::isWhitePiece(letter) : game::isBlackPiece(letter);
    if (own) {
        // Picked up first: raising the new piece would end the old one's slide back.
        pickUp(*sq);
        if (Node* old = getChildByTag(pieceTag(origin)))
            old->runAction(moveTo(kReturnTime, squarePos_.at(origin)));
        return;
    }
    if (!pieceSelected_ || targetMarks_[sq->file][sq->rank] != 1) {
        returnPickedPiece();
        return;
    }
    hideHighlights();
    toSquare = *sq;
    pieceSelected_ = false;
    playUserMove({origin, toSquare});
}

void GameScene::playUserMove(game::CoordMove move) {
    game::MoveEffect effect;
    switch (state_->userMove(move, &effect)) {
        case game::GameState::Outcome::NeedsPromotion:
            // The pawn waits on its target for the panel's choice.
            if (Node* pawn = getChildByTag(pieceTag(move.from))) {
                pawn->stopAllActions();
                pawn->setPosition(squarePos_.at(move.to));
            }
            showChange();
            return;
        case game::GameState::Outcome::Illegal:
        case game::GameState::Outcome::NotNow:
            // Only legal targets are marked, so the rules refuse nothing a touch can reach;
            // whatever they refuse leaves no trace.
            returnPickedPiece();
            return;
        case game::GameState::Outcome::Applied:
            break;
    }
    moveString(effect);
    handOver(move);
}

void GameScene::handOver(const game::CoordMove& move) {
    if (showResultIfOver() || showPuzzlePanel()) return;
    // A hit: the engine has been thinking on exactly this position.
    turn_.ponderHit = turn_.ponderMove == game::coordText(move);
    turn_.ponderMove.clear();
    engineMove();
}

void GameScene::showChange() {
    const float W = winSize.width, H = winSize.height;
    addChild(drawImage("tsk.png", {{W / 2, 0.6f * H}, {0, 0}}, true), 2, kPromotionTag);
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    const char* pieces = "qrbn";
    const float xs[] = {0.29f, 0.43f, 0.56f, 0.71f};
    for (int i = 0; i < 4; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%c_%d.png", playerWhite() ? "w" : "", pieces[i],
                      pieceStyle_);
        auto item = drawMenuItemSprite(
            name, name, [this](MenuItem* m) { changeCallBack(m); }, {{xs[i] * W, 0.6f * H}, {0, 0}},
            true);
        item->setTag(i);
        menu->addChild(item);
    }
    addChild(menu, 2, kPromotionTag);
}

void GameScene::changeCallBack(MenuItem* sender) {
    playEffect("button.wav");
    const int tag = sender ? sender->tag() : 0;
    const char piece = tag == 0 ? 'q' : tag == 1 ? 'r' : tag == 2 ? 'b' : 'n';
    const std::optional<game::CoordMove> pending = state_->pendingPromotion();
    if (!pending) return;
    while (getChildByTag(kPromotionTag)) removeChildByTag(kPromotionTag);
    game::MoveEffect effect;
    if (state_->choosePromotion(piece, &effect) != game::GameState::Outcome::Applied) {
        redrawPieces();
        return;
    }
    moveString(effect);
    game::CoordMove move = *pending;
    move.promotion = piece;
    handOver(move);
}
