// The touch board: picking up a piece, dragging or tapping it to a target, the promotion
// panel, and the refusal of a move that leaves the user's king attacked.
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
    return squarePos.squareAt(p, kHitBox * imageScale * resScale);
}

void GameScene::returnPickedPiece() {
    hideHighlights();
    const Square from{fromFile, fromRank};
    if (Node* sprite = getChildByTag(pieceTag(from)))
        sprite->runAction(moveTo(kReturnTime, squarePos.at(from)));
}

bool GameScene::touchBegan(Touch& touch) {
    if (engineBusy) return false;
    if (colourPanelOpen) {
        Node* panel = getChildByTag(kColourPanelTag);
        Node* picture = panel ? panel->getChildByTag(kColourPictureTag) : nullptr;
        if (!picture || !picture->boundingBox().contains(panel->convertToNodeSpace(touch.location)))
            backStart();
        return false;
    }
    // The promotion panel's menu takes its own touches; the board waits for the choice.
    if (getChildByTag(kPromotionTag)) return false;

    hideHighlights();
    std::optional<Square> sq = squareUnder(touch.location);
    if (!sq) return false;
    removeMarkers();
    const char letter = board[sq->file][sq->rank];
    const bool own = playerWhite ? game::isWhitePiece(letter) : game::isBlackPiece(letter);
    if (!own) {
        if (pieceSelected && targetMarks[sq->file][sq->rank] == 1) return true;
        return false;
    }
    pickUp(*sq);
    if (Node* h = getChildByTag(kHighlightFromTag)) {
        h->setVisible(true);
        h->setPosition(squarePos.at(*sq));
    }
    return true;
}

void GameScene::pickUp(Square sq) {
    playEffect("button.wav");
    showMarks = prefs::tips();
    pickedPiece = board[sq.file][sq.rank];
    showMove(sq.file, sq.rank, pickedPiece);
    fromFile = sq.file;
    fromRank = sq.rank;
    pieceSelected = true;
    // Added again so that it is drawn above the other pieces.
    pickedSprite = getChildByTag(pieceTag(sq));
    if (pickedSprite) {
        NodePtr keep = pickedSprite->shared_from_this();
        removeChild(pickedSprite);
        addChild(keep, 1, pieceTag(sq));
    }
}

void GameScene::touchMoved(Touch& touch) {
    removeMarkers();
    std::optional<Square> sq = squareUnder(touch.location);
    Node* from = getChildByTag(kHighlightFromTag);
    Node* to = getChildByTag(kHighlightToTag);
    const Square origin{fromFile, fromRank};
    if (from && to) {
        from->setVisible(true);
        to->setVisible(true);
        if (sq) {
            to->setPosition(squarePos.at(*sq));
            to->setScale(imageScale + 0.4f);
        }
        from->setPosition(squarePos.at(origin));
    }
    if (sq && *sq == origin) return;
    pickedSprite = getChildByTag(pieceTag(origin));
    if (!pickedSprite) return;
    pickedSprite->setPosition(touch.location + Vec2{0, kLift * imageScale * resScale});
    pickedSprite->setScale(imageScale + 0.3f);
}

void GameScene::touchEnded(Touch& touch) {
    const Square origin{fromFile, fromRank};
    pickedSprite = getChildByTag(pieceTag(origin));
    if (pickedSprite) pickedSprite->setScale(imageScale * 0.9f);
    if (Node* to = getChildByTag(kHighlightToTag)) to->setScale(imageScale);
    std::optional<Square> sq = squareUnder(touch.location);
    if (!sq) {
        returnPickedPiece();
        return;
    }
    const char letter = board[sq->file][sq->rank];
    const bool own = playerWhite ? game::isWhitePiece(letter) : game::isBlackPiece(letter);
    if (own) {
        // Picked up first: raising the new piece would end the old one's slide back.
        pickUp(*sq);
        if (Node* old = getChildByTag(pieceTag(origin)))
            old->runAction(moveTo(kReturnTime, squarePos.at(origin)));
        return;
    }
    if (!pieceSelected || targetMarks[sq->file][sq->rank] != 1) {
        returnPickedPiece();
        return;
    }
    hideHighlights();
    toFile = sq->file;
    toRank = sq->rank;
    pieceSelected = false;
    char move[5];
    std::snprintf(move, sizeof move, "%c%c%c%c", 'a' + fromFile - 1, '0' + fromRank,
                  'a' + toFile - 1, '0' + toRank);
    const bool promotes =
        (pickedPiece == 'P' && toRank == 8) || (pickedPiece == 'p' && toRank == 1);
    if (promotes && !game::leavesKingAttacked(board, castlingRights(), setup.enPassant, move)) {
        // The pawn waits on its target for the panel's choice.
        if (pickedSprite) {
            pickedSprite->stopAllActions();
            pickedSprite->setPosition(squarePos.at(*sq));
        }
        showChange();
        return;
    }
    playUserMove(move);
}

void GameScene::playUserMove(const std::string& move) {
    if (game::leavesKingAttacked(board, castlingRights(), setup.enPassant, move)) {
        refuseMove(move);
        return;
    }
    moveString(move);
    redoEngineMoves.clear();
    if (playerWhite)
        checkB();
    else
        checkW();
    handOver(move);
}

// Nothing of the move is kept: the piece goes back, and the highlights show the king it
// would leave attacked and its attacker.
void GameScene::refuseMove(const std::string& move) {
    const Square origin{move[0] - 'a' + 1, move[1] - '0'};
    if (Node* sprite = getChildByTag(pieceTag(origin))) sprite->setPosition(squarePos.at(origin));
    game::Board after = board;
    game::CastlingRights rights = castlingRights();
    std::string enPassant = setup.enPassant;
    game::applyMove(after, rights, enPassant, move);
    auto king = game::findKing(after, playerWhite);
    auto attacker = king ? game::firstAttacker(after, *king, !playerWhite) : std::nullopt;
    if (king && attacker) drawLine(squarePos.at(*king), squarePos.at(*attacker));
}

void GameScene::handOver(const std::string& move) {
    const size_t compared = move.size() > 4 ? 5 : 4;
    ponderHit = !ponderMove.empty() && ponderMove.compare(0, compared, move, 0, compared) == 0;
    if (!ponderHit) {
        if (ponderMove.empty() || engineMoves.empty())
            engineMoves.push_back(move);
        else
            engineMoves.back() = move;
    }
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
        std::snprintf(name, sizeof name, "%s%c_%d.png", playerWhite ? "w" : "", pieces[i],
                      pieceStyle);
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
    promotionPiece = playerWhite ? static_cast<char>(piece - 'a' + 'A') : piece;
    while (getChildByTag(kPromotionTag)) removeChildByTag(kPromotionTag);
    char move[6];
    std::snprintf(move, sizeof move, "%c%c%c%c%c", 'a' + fromFile - 1, '0' + fromRank,
                  'a' + toFile - 1, '0' + toRank, piece);
    playUserMove(move);
}

// The promoted piece's letter is already on the board; its sprite replaces the pawn's.
void GameScene::compChangeCallBack(Node*) {
    const Square to{toFile, toRank};
    removeChildByTag(pieceTag(to));
    addPieceSprite(board[to.file][to.rank], to);
}
