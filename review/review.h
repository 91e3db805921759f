#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cs_layer.h"
#include "chess/pgn.h"
#include "game/board_view.h"
#include "game/position.h"
#include "review/analyser.h"

namespace platform {
class LayerColor;
class ScrollView;
}  // namespace platform

// A look back over a game: its positions stepped through on the board (first, back,
// forward, last, a tap on a move of the list or on the evaluation graph), each position
// evaluated at a fixed depth by an engine process of its own while the screen stays in
// use, with a progress line, and each move that lost a pawn or more marked ?!, ? or ??
// with the engine's better move shown on the board. It lies over the screen that opened it
// and stores nothing; leaving it (home, back key) calls `onClose` and removes it at the
// next frame. Layout and input live in review.cpp, what a position shows in
// review_view.cpp.
class Review : public CSLayer {
  public:
    // The game must be one the rules accept (as chess::writePgn does); `whiteAtBottom`
    // turns the board as the game showed it.
    static std::shared_ptr<Review> create(const chess::PgnGame& game, bool whiteAtBottom,
                                          std::function<void()> onClose);
    bool initWith(const chess::PgnGame& game, bool whiteAtBottom, std::function<void()> onClose);
    void addBg();
    void opinionShow();

    void firstCallBack(platform::MenuItem* sender);
    void backStepCallBack(platform::MenuItem* sender);
    void nextStepCallBack(platform::MenuItem* sender);
    void lastCallBack(platform::MenuItem* sender);
    void homeCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;
    bool touchBegan(platform::Touch& touch) override;
    void touchEnded(platform::Touch& touch) override;

    // Shows the position after `ply` moves (0 the start), clamped to the game.
    void showPly(size_t ply);
    size_t ply() const { return ply_; }
    size_t plies() const { return moves_.size(); }
    const review::Analyser& analyser() const { return *analyser_; }
    // The mark of the move that led to position `ply` (1..plies()), once both positions
    // around it are evaluated.
    review::Mark markAt(size_t ply) const;

    // Node tags.
    static constexpr int kScoreTag = 200;     // the evaluation, between the step buttons
    static constexpr int kMoveLineTag = 201;  // the move shown, its mark, the better move
    static constexpr int kProgressTag = 202;
    static constexpr int kGraphTag = 203;
    static constexpr int kMoveListTag = 204;
    static constexpr int kPlayedFromTag = 205, kPlayedToTag = 206;
    static constexpr int kBetterFromTag = 207, kBetterToTag = 208;
    static int pieceTag(game::Square sq) { return sq.file * 10 + sq.rank; }

  private:
    void leave();
    void poll();
    void addToolbar(float y);
    void addMoveList(float top);
    void addBoardSquares();
    // What a position shows: pieces, the move's squares, its line and the score.
    void showPieces();
    void showMoveSquares();
    void showLines();
    void showProgress();
    // The graph of every evaluated position, and where the shown one stands on it.
    void drawGraph();
    void markMoveList();
    std::string moveText(size_t ply) const;
    void placeMarker(int tag, int square, platform::Color4B colour);

    std::vector<chess::Move> moves_;
    std::vector<std::string> sans_;    // of each move, as played
    std::vector<game::Board> boards_;  // after each ply, from the start
    std::string result_;
    std::function<void()> onClose_;
    std::unique_ptr<review::Analyser> analyser_;
    size_t shownEvaluations_ = 0;  // of the analyser, drawn in the graph
    size_t ply_ = 0;
    bool whiteAtBottom_ = true;
    int startPly_ = 0;  // of the start position, as the game counts it
    boardview::SquarePoints squarePos_;
    float edge_ = 0;
    float boardScale_ = 1;  // of the game's board: smaller where the window is short
    platform::Rect graphRect_;
    platform::ScrollView* moveList_ = nullptr;
    std::vector<platform::Label*> moveCells_;  // one per move
    platform::LayerColor* moveCursor_ = nullptr;
};
