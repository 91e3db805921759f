// Move targets of a picked-up piece, with their markers, and the check tests.
#include "game/game_scene.h"
#include "game/rules.h"
#include "platform/preferences.h"

using namespace platform;
using game::Square;

namespace {
// MoveX() and MoveY() compare only with the white code, so any other value counts as black.
constexpr int kWhiteCode = 107;
constexpr int kBlackCode = 108;
}  // namespace

// All markers share one tag, so they are removed by it until none is found.
void GameScene::removeMarkers() {
    while (getChildByTag(kMarkerTag)) removeChildByTag(kMarkerTag);
}

// A target passes two filters: the state's legal moves fill legalTargets_, then the squares the
// piece reaches by its letter go through drawChoose(), which drops those not in that table. Needs
// state_ to be set.
void GameScene::showMove(int file, int rank, char letter) {
    removeMarkers();
    for (auto& row : targetMarks_)
        for (int& mark : row) mark = 0;
    // Only a target the rules allow is marked: no move into check.
    for (auto& row : legalTargets_)
        for (bool& legal : row) legal = false;
    for (const game::CoordMove& m : state_->legalMoves())
        if (m.from == Square{file, rank}) legalTargets_[m.to.file][m.to.rank] = true;
    const int code = letter >= 'A' && letter <= 'Z' ? kWhiteCode : kBlackCode;
    switch (letter) {
        case 'R':
        case 'r':
            MoveX(file, rank, code);
            return;
        case 'B':
        case 'b':
            MoveY(file, rank, code);
            return;
        case 'Q':
        case 'q':
            MoveX(file, rank, code);
            MoveY(file, rank, code);
            return;
        // King, knight and pawn come here; the en passant square and castling rights are passed in
        // because the board alone does not tell them.
        default:
            for (Square sq :
                 game::pieceTargets(board(), {file, rank}, state_->enPassant(), state_->castling()))
                drawChoose(squarePos_.at(sq), sq.file, sq.rank);
    }
}

void GameScene::MoveX(int file, int rank, int colourCode) {
    for (Square sq : game::rookRays(board(), {file, rank}, colourCode == kWhiteCode))
        drawChoose(squarePos_.at(sq), sq.file, sq.rank);
}

void GameScene::MoveY(int file, int rank, int colourCode) {
    for (Square sq : game::bishopRays(board(), {file, rank}, colourCode == kWhiteCode))
        drawChoose(squarePos_.at(sq), sq.file, sq.rank);
}

// The target is recorded even when showMarks is off, so hiding the markers does not change
// targetMarks_.
void GameScene::drawChoose(Vec2 point, int file, int rank) {
    if (!legalTargets_[file][rank]) return;
    if (showMarks) addChild(drawImage("tips.png", {point, {0, 0}}, true), 2, kMarkerTag);
    targetMarks_[file][rank] = 1;
}

bool GameScene::checkW() { return reportCheck(true); }
bool GameScene::checkB() { return reportCheck(false); }

bool GameScene::reportCheck(bool whiteKing) {
    Node* mark = getChildByTag(kCheckTag);
    // Hidden before any test, so that each early return leaves no mark from an earlier check.
    if (mark) mark->setVisible(false);
    if (!state_) return false;
    auto king = game::findKing(board(), whiteKing);
    // A board without that king counts as not in check.
    if (!king || !game::kingAttacked(board(), whiteKing)) return false;
    // A mark of its own on the king, beside the last move's; the status line says it.
    if (mark) {
        mark->setPosition(squarePos_.at(*king));
        mark->setVisible(true);
    }
    return true;
}
