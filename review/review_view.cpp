// What the review shows of a position: its pieces, the squares of the move that led to it
// and of the engine's better one, the move's line with its mark, the score, the progress
// of the analysis, the evaluation graph and the move list's marks.
#include <algorithm>
#include <cmath>

#include "app/prefs.h"
#include "chess/san.h"
#include "platform/label.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"
#include "review/review.h"

using namespace platform;
using review::Mark;

namespace {
// The fourth number is the opacity out of 255, which placeMarker passes on apart from the colour.
constexpr Color4B kPlayedSquare{255, 215, 60, 120};
constexpr Color4B kBetterSquare{40, 200, 90, 140};
constexpr Color4B kGraphBack{120, 120, 120, 255};
constexpr Color4B kWhiteBar{240, 240, 240, 255};
constexpr Color4B kBlackBar{30, 30, 30, 255};
constexpr Color4B kGraphCursor{40, 110, 230, 255};
// A bar's height follows the score with less and less for each pawn more: a pawn shows
// well, and a won position does not dwarf the rest of the game.
constexpr float kGraphPawns = 4;

// Black, the default, is also the plain text colour of an unmarked move. drawGraph therefore tests
// for Mark::None before using this, or an unmarked bar would turn black whoever stood better.
Color3B markColour(Mark mark) {
    switch (mark) {
        case Mark::Inaccuracy:
            return {150, 110, 0};
        case Mark::Mistake:
            return {215, 95, 0};
        case Mark::Blunder:
            return {200, 20, 20};
        default:
            return {0, 0, 0};
    }
}

// Whatever is not an inaccuracy or a mistake comes out as a blunder, Mark::None included, so the
// caller has to rule that out first, as showLines does.
const char* markKey(Mark mark) {
    switch (mark) {
        case Mark::Inaccuracy:
            return "inaccuracy";
        case Mark::Mistake:
            return "mistake";
        default:
            return "blunder";
    }
}

// The text with `{name}` replaced by `value`; a table that lacks the name shows the text.
std::string with(std::string text, const std::string& name, const std::string& value) {
    // Only the first place that holds the name is filled; a text with two names takes two nested
    // calls, as in showProgress.
    const std::string key = "{" + name + "}";
    if (size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
    return text;
}

// Files and ranks count from 0 in a chess square and from 1 on the board view, so file 4, rank 3
// becomes {5, 4}.
game::Square squareOf(int sq) { return {chess::fileOf(sq) + 1, chess::rankOf(sq) + 1}; }
}  // namespace

// A mark compares the evaluations on both sides of a move, so the start position has none. Any
// mark but None also proves that analyser_ is set and that position `ply - 1` is evaluated;
// callers dereference both on the strength of it.
Mark Review::markAt(size_t ply) const {
    if (ply == 0 || ply > plies()) return Mark::None;
    const auto& before = analyser_ ? analyser_->evaluation(ply - 1) : std::nullopt;
    const auto& after = analyser_ ? analyser_->evaluation(ply) : std::nullopt;
    if (!before || !after) return Mark::None;
    // An even game ply is White's move. With startPly_ 0 the first move gives 0, White; with
    // startPly_ 1 it gives 1, Black.
    const bool whiteMoved = (startPly_ + static_cast<int>(ply) - 1) % 2 == 0;
    return review::markOf(
        review::lossOf(*before, *after, whiteMoved ? chess::WHITE : chess::BLACK, moves_[ply - 1]));
}

// ply_ is set before anything is drawn because each step below reads it. The clamp keeps it a
// valid index into boards_, which has one entry more than there are moves.
void Review::showPly(size_t ply) {
    ply_ = std::min(ply, plies());
    showPieces();
    showMoveSquares();
    showLines();
    drawGraph();
    markMoveList();
}

void Review::showPieces() {
    const game::Board& board = boards_[ply_];
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const game::Square sq{file, rank};
            // The old sprite goes before the test for an empty square; otherwise a piece that has
            // moved away would stay on the square it left.
            removeChildByTag(pieceTag(sq));
            if (!board[file][rank]) continue;
            auto piece = Sprite::createWithFrameName(
                boardview::pieceFrame(board[file][rank], prefs::pieceStyle()));
            piece->setPosition(squarePos_.at(sq));
            piece->setScale(0.9f * imageScale * boardScale_);
            addChild(piece, 2, pieceTag(sq));
        }
}

void Review::placeMarker(int tag, int square, Color4B colour) {
    Node* mark = getChildByTag(tag);
    if (!mark) return;
    const Vec2 at = squarePos_.at(squareOf(square));
    // squarePos_ gives the middle of a square, while a marker is placed by its corner, hence half
    // an edge off both ways.
    mark->setPosition({at.x - edge_ / 2, at.y - edge_ / 2});
    mark->setColor({colour.r, colour.g, colour.b});
    mark->setOpacity(colour.a);
    mark->setVisible(true);
}

void Review::showMoveSquares() {
    // All four are hidden first, since each early return below would otherwise leave squares of
    // the position shown before.
    for (int tag : {kPlayedFromTag, kPlayedToTag, kBetterFromTag, kBetterToTag})
        if (Node* mark = getChildByTag(tag)) mark->setVisible(false);
    if (ply_ == 0) return;
    const chess::Move played = moves_[ply_ - 1];
    placeMarker(kPlayedFromTag, chess::fromSq(played), kPlayedSquare);
    placeMarker(kPlayedToTag, chess::toSq(played), kPlayedSquare);
    if (markAt(ply_) == Mark::None) return;
    // The better move belongs to the position before the played one, hence ply_ - 1.
    const chess::Move better = analyser_->evaluation(ply_ - 1)->best;
    if (!chess::isMove(better)) return;
    placeMarker(kBetterFromTag, chess::fromSq(better), kBetterSquare);
    placeMarker(kBetterToTag, chess::toSq(better), kBetterSquare);
}

std::string Review::moveText(size_t ply) const {
    // From startPly_ 0, ply 3 gives game ply 2 and "2. ", ply 4 gives 3 and "2... ". `ply` must be
    // at least 1, as sans_ is read one below it.
    const int gamePly = startPly_ + static_cast<int>(ply) - 1;
    const std::string number = std::to_string(gamePly / 2 + 1) + (gamePly % 2 ? "... " : ". ");
    return number + sans_[ply - 1] + review::markText(markAt(ply));
}

void Review::showLines() {
    reloadTexts();
    if (auto* score = dynamic_cast<Label*>(getChildByTag(kScoreTag))) {
        const auto& e = analyser_ ? analyser_->evaluation(ply_) : std::nullopt;
        score->setString(e ? review::scoreText(*e) : "…");
    }
    auto* line = dynamic_cast<Label*>(getChildByTag(kMoveLineTag));
    if (!line) return;
    std::string shown = ply_ == 0 ? text("review_start") : moveText(ply_);
    const Mark mark = markAt(ply_);
    if (mark != Mark::None) {
        // SAN depends on the position a move is made in, so the game is replayed up to the one
        // before the shown move: for ply_ 3, moves 0 and 1.
        chess::Position before;
        (void)before.setFen(analyser_->fen());
        for (size_t i = 0; i + 1 < ply_; ++i) before.makeMove(moves_[i]);
        const chess::Move better = analyser_->evaluation(ply_ - 1)->best;
        shown.append("  ").append(text(markKey(mark)));
        if (chess::isMove(better))
            shown.append(", ").append(
                with(text("review_better"), "move", chess::toSan(before, better)));
    }
    // "*" is PGN's sign for a game without a result, so nothing is added for it.
    if (ply_ == plies() && result_ != "*") shown.append("  ").append(result_);
    line->setString(shown);
    line->setColor(markColour(mark));
    fitWidth(*line, 0.96f * winSize.width);
}

void Review::showProgress() {
    auto* progress = dynamic_cast<Label*>(getChildByTag(kProgressTag));
    if (!progress || !analyser_) return;
    reloadTexts();
    std::string shown;
    // Failure is tested first, so it is what shows even if the analyser also counts as finished.
    if (analyser_->failed()) {
        shown = text("review_failed");
    } else if (analyser_->finished()) {
        shown = with(text("review_done"), "depth", std::to_string(analyser_->depth()));
    } else {
        shown = with(with(text("review_progress"), "done", std::to_string(analyser_->evaluated())),
                     "total", std::to_string(analyser_->positions()));
    }
    progress->setString(shown);
    fitWidth(*progress, 0.96f * winSize.width);
}

void Review::drawGraph() {
    Node* graph = getChildByTag(kGraphTag);
    if (!graph) return;
    graph->removeAllChildren();
    const Rect g = graphRect_;
    auto back = LayerColor::create(kGraphBack, g.size);
    back->setPosition(g.origin);
    graph->addChild(back, 0);
    const float middle = g.origin.y + g.size.height / 2;
    // One column for each position, the start included. In a long game a column can be narrower
    // than the least bar width: 600 positions over 300 units give steps of 0.5, and bars 1 wide
    // overlap.
    const float step = g.size.width / static_cast<float>(plies() + 1);
    const float barWidth = std::max(1.0f, step);
    for (size_t i = 0; analyser_ && i <= plies(); ++i) {
        const auto& e = analyser_->evaluation(i);
        // The graph ends at the first position not yet evaluated, even if later ones are.
        if (!e) break;
        const float pawns = static_cast<float>(e->score) / 100;
        // The score is in hundredths of a pawn. 100 fills about 0.24 of the half height, 400 about
        // 0.76 and 900 about 0.98, so no bar leaves the graph.
        const float reach = std::tanh(pawns / kGraphPawns) * g.size.height / 2;
        // A level score still gets a bar one unit high, so it can be told from a position not
        // evaluated.
        const float height = std::max(1.0f, std::fabs(reach));
        const Mark mark = markAt(i);
        Color4B colour = reach >= 0 ? kWhiteBar : kBlackBar;
        // The mark's colour replaces white or black; which side stands better still shows in the
        // bar's direction, up for White and down for Black.
        if (mark != Mark::None) {
            const Color3B c = markColour(mark);
            colour = {c.r, c.g, c.b, 255};
        }
        auto bar = LayerColor::create(colour, {barWidth, height});
        bar->setPosition(
            {g.origin.x + static_cast<float>(i) * step, reach >= 0 ? middle : middle - height});
        graph->addChild(bar, 1);
    }
    auto cursor = LayerColor::create(kGraphCursor, {std::max(2.0f, 2 * imageScale), g.size.height});
    // Half a step leads to the middle of the shown position's column, and imageScale takes off
    // half the cursor's width.
    cursor->setPosition(
        {g.origin.x + (static_cast<float>(ply_) + 0.5f) * step - imageScale, g.origin.y});
    graph->addChild(cursor, 2);
}

void Review::markMoveList() {
    for (size_t i = 0; i < moveCells_.size(); ++i) {
        const Mark mark = markAt(i + 1);
        // Cell i holds the move that leads to position i + 1. Its text is built afresh from sans_,
        // so repeated calls do not pile up marks.
        moveCells_[i]->setString(sans_[i] + review::markText(mark));
        moveCells_[i]->setColor(markColour(mark));
    }
    if (!moveCursor_ || !moveList_) return;
    moveCursor_->setVisible(ply_ > 0);
    if (ply_ == 0) return;
    const Label* cell = moveCells_[ply_ - 1];
    const Size size = moveCursor_->contentSize();
    moveCursor_->setPosition(
        {cell->position().x - 0.02f * winSize.width, cell->position().y - size.height / 2});
    // The shown move stays in view.
    const float view = moveList_->viewSize().height;
    const float lowest = moveList_->minContainerOffset().y;
    const float y = cell->position().y + moveList_->contentOffset().y;
    // A negative `lowest` means the list is longer than its view, and it keeps the clamp's bounds
    // in order. With a view of 400, cells 30 high and `lowest` -600, a cell at 900 and offset 0
    // lies beyond 370; centring asks for -700, which is held at -600, and the cell shows at 300.
    if (lowest < 0 && (y < size.height || y > view - size.height))
        moveList_->setContentOffset({0, std::clamp(view / 2 - cell->position().y, lowest, 0.0f)},
                                    false);
}
