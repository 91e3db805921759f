// Applying coordinate moves to the board and its sprites, the move records and the move
// list, and the hand-over of the turn.
#include "app/prefs.h"
#include "game/game_scene.h"
#include "game/notation.h"
#include "game/rules.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/scroll_view.h"

using namespace platform;
using game::Square;

void GameScene::moveString(const std::string& move) {
    if (!game::isCoordinateMove(move) || board[move[0] - 'a' + 1][move[1] - '0'] == 0) {
        log("move %s", move.c_str());
        return;
    }
    fromFile = move[0] - 'a' + 1;
    fromRank = move[1] - '0';
    toFile = move[2] - 'a' + 1;
    toRank = move[3] - '0';
    const Square from{fromFile, fromRank}, to{toFile, toRank};
    Node* sprite = getChildByTag(pieceTag(from));

    positionHistory.push_back({castlingRights(), setup.noCastling, setup.enPassant});
    game::CastlingRights rights = castlingRights();
    const game::MoveEffect effect = game::applyMove(board, rights, setup.enPassant, move);
    setCastlingRights(rights);

    if (sprite) {
        sprite->stopAllActions();  // a slide back from an earlier drop
        sprite->setPosition(squarePos.at(to));
    }
    drawLine(squarePos.at(from), squarePos.at(to));
    if (effect.captured) removeChildByTag(pieceTag(to));
    if (sprite) sprite->setTag(pieceTag(to));
    if (effect.rookFrom) {
        if (Node* rook = getChildByTag(pieceTag(*effect.rookFrom))) {
            rook->setPosition(squarePos.at(*effect.rookTo));
            rook->setTag(pieceTag(*effect.rookTo));
        }
    }
    if (board[to.file][to.rank] != effect.moved) {
        promotionPiece = board[to.file][to.rank];
        compChangeCallBack(nullptr);
    }
    if (effect.enPassantVictim) removeChildByTag(pieceTag(*effect.enPassantVictim));

    ++plyCount;
    if (auto* undo =
            dynamic_cast<MenuItem*>(stepMenu ? stepMenu->getChildByTag(kUndoTag) : nullptr))
        undo->setEnabled(true);

    // Stored once the user is to move again, so a game ended while the engine thinks
    // resumes before the user's move rather than with the wrong side to move.
    const bool userToMoveNext = whiteToMove != playerWhite;

    const bool whiteMoved = whiteToMove;
    bool check;
    if (whiteMoved) {
        check = checkB();
    } else {
        check = checkW();
        ++moveNumber;
    }
    const std::string record = game::moveRecord(effect, check);
    moveListText += game::moveListEntry(record, whiteMoved, moveNumber);
    showMoveList();
    if (userToMoveNext) storeGame(storedFen());
    moveRecords.push_back(record);
    changeColor();
}

std::string GameScene::toUCI(const std::string& record) const {
    return game::shortAlgebraic(record);
}

void GameScene::updateMoveStr() {
    moveListText = game::moveListText(moveListPrefix, moveRecords);
    showMoveList();
}

void GameScene::showMoveList() {
    if (moveListLabel && moveListView) {
        moveListLabel->setString(moveListText);
        const float height = moveListLabel->contentSize().height;
        moveListView->setContentSize({winSize.width, height});
        moveListView->setContentOffset({0, moveListHeight - height}, false);
    }
}

std::string GameScene::storedFen() {
    // toFen names the engine's side; the stored game names the user's.
    playerWhite = !playerWhite;
    std::string fen = toFen();
    playerWhite = !playerWhite;
    return fen;
}

void GameScene::storeGame(const std::string& fen) {
    if (setup.mode == 1) {
        prefs::setSavedMoveList(moveListText);
        // A game with a move played is resumed, whatever colour it was begun with.
        if (plyCount > 0) prefs::setStartColor(0);
    }
    if (setup.puzzleNo == 0) {
        prefs::setSavedGame(fen);
        if (setup.mode == 3) prefs::setSavedEdit(fen);
    }
    prefs::flush();
}

void GameScene::changeColor() {
    whiteToMove = !whiteToMove;
    reloadTexts();
    setStatus(text(whiteToMove ? "wthink" : "bthink"));
    if (setup.mode == 1) runClockOfSideToMove();
}

void GameScene::drawLine(Vec2 first, Vec2 second) {
    playEffect("move.mp3");
    Node* from = getChildByTag(kHighlightFromTag);
    Node* to = getChildByTag(kHighlightToTag);
    if (!from || !to) return;
    from->setVisible(true);
    to->setVisible(true);
    from->setPosition(first);
    to->setPosition(second);
}

void GameScene::hideHighlights() {
    for (int tag : {kHighlightFromTag, kHighlightToTag})
        if (Node* h = getChildByTag(tag)) h->setVisible(false);
}

void GameScene::setStatus(const std::string& line) {
    auto* status = dynamic_cast<Label*>(getChildByTag(kStatusTag));
    if (!status) return;
    status->setString(line);
    // A line longer than its room (the thinking dots, a long translation) is drawn smaller.
    status->setScale(imageScale * resScale * kStatusFactor);
    fitWidth(*status, statusRoom);
}
