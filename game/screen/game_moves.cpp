// A move the game has applied, shown: its sprites, its highlights, the check it gives, the
// move list and the side to move; and what is stored of the game.
#include <algorithm>

#include "app/prefs.h"
#include "game/game_scene.h"
#include "game/rules.h"
#include "platform/menu.h"
#include "platform/scroll_view.h"

using namespace platform;
using game::Square;

namespace {
constexpr char kNoBreak[] = "\xc2\xa0";  // U+00A0, a space no line breaks at
}  // namespace

void GameScene::moveString(const game::MoveEffect& effect) {
    const Square from = effect.from, to = effect.to;
    Node* sprite = getChildByTag(pieceTag(from));
    if (sprite) {
        sprite->stopAllActions();  // a slide back from an earlier drop
        sprite->setPosition(squarePos_.at(to));
    }
    drawLine(squarePos_.at(from), squarePos_.at(to));
    if (effect.captured) removeChildByTag(pieceTag(to));
    if (sprite) sprite->setTag(pieceTag(to));
    if (effect.rookFrom) {
        if (Node* rook = getChildByTag(pieceTag(*effect.rookFrom))) {
            rook->setPosition(squarePos_.at(*effect.rookTo));
            rook->setTag(pieceTag(*effect.rookTo));
        }
    }
    if (board()[to.file][to.rank] != effect.moved) {
        // A promotion: the new piece's sprite replaces the pawn's.
        removeChildByTag(pieceTag(to));
        addPieceSprite(board()[to.file][to.rank], to);
    }
    if (effect.enPassantVictim) removeChildByTag(pieceTag(*effect.enPassantVictim));

    if (auto* undo =
            dynamic_cast<MenuItem*>(stepMenu_ ? stepMenu_->getChildByTag(kUndoTag) : nullptr))
        undo->setEnabled(true);
    if (state_->whiteToMove())
        checkW();
    else
        checkB();
    updateMoveStr();
    if (state_->userToMove()) storeGame();
    changeColor();
}

void GameScene::updateMoveStr() {
    std::vector<std::string> pairs = state_->movePairs();
    // A stored list before this game's moves ends where a black move comes next.
    if (!moveListPrefix.empty() && !pairs.empty())
        if (const size_t dots = pairs[0].find("... "); dots != std::string::npos)
            pairs[0].erase(0, dots + 4);
    moveListText_ = moveListPrefix;
    moveListShown_ = moveListPrefix;
    for (const std::string& pair : pairs) {
        moveListText_ += " " + pair;
        // Within a pair the spaces do not break, so that a line ends only between pairs.
        std::string kept = pair;
        for (size_t at; (at = kept.find(' ')) != std::string::npos;) kept.replace(at, 1, kNoBreak);
        moveListShown_ += " " + kept;
    }
    showMoveList();
}

void GameScene::showMoveList() {
    if (moveListLabel && moveListView) {
        moveListLabel->setString(moveListShown_);
        const Size text = moveListLabel->contentSize();
        moveListView->setContentSize(text);
        // The container's offset is its bottom left: a list longer than the view shows its
        // end, a shorter one sits at the top.
        const float room = moveListView->viewSize().height;
        moveListView->setContentOffset({0, std::max(room - text.height, 0.f)}, false);
    }
}

void GameScene::storeGame() {
    if (!state_ || !state_->userToMove()) return;
    if (setup_.mode == game::mode::kEngine) {
        prefs::setSavedMoveList(moveListText_);
        prefs::setSavedGame(state_->fen());
        prefs::setSavedMoves(state_->storedMoves());
        // A game with a move played is resumed, whatever colour it was begun with.
        if (!state_->records().empty()) prefs::setStartColor(game::kResume);
    } else if (setup_.mode == game::mode::kEdited) {
        prefs::setSavedEdit(state_->fen());
    }
    prefs::flush();
}

void GameScene::changeColor() {
    reloadTexts();
    setStatus(turnText());
    runClockOfSideToMove();
}

std::string GameScene::turnText() {
    // A puzzle's verdict stands in the status line while its panel or its solution shows.
    switch (state_->phase()) {
        case game::Phase::PuzzleWrong:
            return text("puzzle_wrong");
        case game::Phase::ShowingSolution:
            return text("puzzle_solution");
        case game::Phase::PuzzleSolved:
            return text("puzzle_correct");
        default:
            break;
    }
    const bool white = state_->whiteToMove();
    // "thinking" only while the engine thinks; on the user's turn, whose move it is.
    if (!state_->userToMove()) return text(white ? "wthink" : "bthink");
    if (game::kingAttacked(board(), white)) return text(white ? "black" : "white") + text("check");
    return text(white ? "white" : "black") + " " + text("moves");
}

void GameScene::drawLine(Vec2 first, Vec2 second) {
    playEffect("move.mp3");
    markSquares(first, second);
}

void GameScene::markSquares(Vec2 first, Vec2 second) {
    Node* from = getChildByTag(kHighlightFromTag);
    Node* to = getChildByTag(kHighlightToTag);
    if (!from || !to) return;
    from->setVisible(true);
    to->setVisible(true);
    from->setPosition(first);
    to->setPosition(second);
    const bool wrong = state_ && state_->phase() == game::Phase::PuzzleWrong;
    for (Node* h : {from, to}) h->setColor(wrong ? kMarkRed : Color3B{255, 255, 255});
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

std::vector<std::string> GameScene::engineMoves() const {
    std::vector<std::string> moves = state_ ? state_->coordMoves() : std::vector<std::string>{};
    if (!turn_.ponderMove.empty() && turn_.ponderMove != "(none") moves.push_back(turn_.ponderMove);
    return moves;
}

std::vector<std::string> GameScene::moveRecords() const {
    std::vector<std::string> records;
    if (state_)
        for (const game::MoveRecord& r : state_->records()) records.push_back(r.record);
    return records;
}

std::vector<std::string> GameScene::redoEngineMoves() const {
    std::vector<std::string> moves;
    if (state_)
        for (const game::CoordMove& m : state_->redoMoves()) moves.push_back(game::coordText(m));
    return moves;
}
