// The review's screen: its layout, the step buttons, taps on the move list and the graph,
// the analysis timer and leaving.
#include "review/review.h"

#include <algorithm>
#include <cmath>

#include "app/prefs.h"
#include "chess/san.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/paths.h"
#include "platform/scroll_view.h"

using namespace platform;

namespace {
constexpr Color3B kBlack{0, 0, 0};
constexpr Color4B kBarColour{90, 55, 30, 255};  // the step icons' brown
constexpr Color4B kPaper{242, 236, 226, 255};
constexpr char kPoller[] = "review.poll";
constexpr char kRemover[] = "review.remove";
// The board leaves this share of the window's height below it for the review's lines.
constexpr float kBelowBoard = 0.42f;
// A touch that moves less than this many points is a tap.
constexpr float kTapSlop = 12;

// Files and ranks count from 0 in the position and from 1 on the board, so a1 goes to board[1][1].
// White's pieces are capitals and Black's small letters; empty squares keep their initial value.
game::Board boardOf(const chess::Position& pos) {
    game::Board board{};
    for (int sq = 0; sq < 64; ++sq) {
        const chess::Piece p = pos.pieceOn(sq);
        if (p == chess::NO_PIECE) continue;
        const char letter = "PNBRQK"[chess::typeOf(p)];
        board[chess::fileOf(sq) + 1][chess::rankOf(sq) + 1] =
            chess::colorOf(p) == chess::WHITE ? letter : static_cast<char>(letter - 'A' + 'a');
    }
    return board;
}
}  // namespace

std::shared_ptr<Review> Review::create(const chess::PgnGame& game, bool whiteAtBottom,
                                       std::function<void()> onClose) {
    auto review = std::make_shared<Review>();
    if (!review->initWith(game, whiteAtBottom, std::move(onClose))) return nullptr;
    return review;
}

// The whole game is replayed before any widget, timer or engine exists, so a bad start position or
// an illegal move fails with nothing to undo.
bool Review::initWith(const chess::PgnGame& game, bool whiteAtBottom,
                      std::function<void()> onClose) {
    if (!CSLayer::init()) return false;
    chess::Position pos;
    std::string why;
    if (!pos.setFen(game.fen, &why)) {
        log("review: start position %s: %s", game.fen.c_str(), why.c_str());
        return false;
    }
    // The parity of this ply tells which side moves first; the move list needs it for its numbers
    // and columns.
    startPly_ = pos.gamePly();
    // There is one board more than there are moves: boards_[n] is the position after n moves, with
    // the start at 0.
    boards_.push_back(boardOf(pos));
    for (chess::Move m : game.moves) {
        if (!pos.parseMove(chess::moveToUci(m))) {
            log("review: move %s is not legal in %s", chess::moveToUci(m).c_str(),
                pos.fen().c_str());
            return false;
        }
        // The move's notation depends on the position it is played from, so it is written before
        // makeMove().
        sans_.push_back(chess::toSan(pos, m));
        pos.makeMove(m);
        boards_.push_back(boardOf(pos));
    }
    moves_ = game.moves;
    result_ = game.result;
    whiteAtBottom_ = whiteAtBottom;
    onClose_ = std::move(onClose);

    registerTouch(1, true);
    setKeypadEnabled(true);
    addBg();
    opinionShow();
    analyser_ = std::make_unique<review::Analyser>(game.fen, moves_, review::kReviewDepth,
                                                   paths().filesDir);
    analyser_->start();
    // The callback uses analyser_, so leave() stops the timers before it releases the analyser.
    schedule(
        kPoller, [this](float) { poll(); }, review::Analyser::kPollSeconds);
    showPly(plies());
    return true;
}

void Review::addBg() {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    const float big = 35 * s * r;
    addChild(LayerColor::create({134, 115, 102, 255}), 0);
    addChild(drawImage("topbar.png", {{W / 2, H - 30 * s * r}, {W, 60 * s * r}}, false), 0);
    auto title = drawLabels(text("review_title"), "Verdana", {W / 2, H - 30 * s * r}, r * 0.4f);
    title->setColor(kBlack);
    // The title is centred, so at this width its left edge lies at 0.15 W + big / 2, just where
    // the home button ends.
    fitWidth(*title, 0.7f * W - big);
    addChild(title, 1);
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    menu->addChild(drawMenuItemSprite(
        "ic_home.png", "ic_home.png", [this](MenuItem* m) { homeCallBack(m); },
        {{0.15f * W, 0.95f * H}, {big, big}}, true));
    addChild(menu, 3);
    addBoardSquares();
}

// Sets edge_, boardScale_ and squarePos_. It must run before opinionShow(), which measures
// everything below the board from edge_.
void Review::addBoardSquares() {
    const float H = winSize.height;
    const int boardSet = prefs::boardStyle();
    const float full = boardview::squareEdge(boardSet, imageScale);
    // Smaller than the game's board where the window leaves too little room below it.
    edge_ = std::min(full, (0.9f - kBelowBoard) * H / 8);
    // The coordinate gaps below shrink by this factor along with the squares. The test avoids
    // dividing by a zero edge.
    boardScale_ = full > 0 ? edge_ / full : 1;
    squarePos_ = boardview::SquarePoints(winSize, edge_);
    // Flipping comes before any square or label is placed; after it, at() gives the turned
    // positions and the loops stay the same.
    if (!whiteAtBottom_) squarePos_.flip();
    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file)
            addChild(drawImage(boardview::squareFrame(boardview::isLight(file, rank), boardSet),
                               {squarePos_.at(file, rank), {edge_, edge_}}, true),
                     0);
    const boardview::CoordinateGaps gap =
        boardview::coordinateGaps(boardScale_ * imageScale, resScale);
    for (int n = 1; n <= 8; ++n) {
        const std::string rank(1, static_cast<char>('0' + n)),
            file(1, static_cast<char>('a' + n - 1));
        // Rank digits stand beside the left-hand file, a or h, and file letters under the lowest
        // rank, 1 or 8, depending on who is at the bottom.
        const Vec2 r = squarePos_.at(whiteAtBottom_ ? 1 : 8, n),
                   f = squarePos_.at(n, whiteAtBottom_ ? 1 : 8);
        addChild(drawLabels(rank, "Verdana", {r.x - gap.rank, r.y}, resScale * 0.25f), 0);
        addChild(drawLabels(file, "Verdana", {f.x, f.y - gap.file}, resScale * 0.25f), 0);
    }
}

void Review::opinionShow() {
    const float W = winSize.width, s = imageScale, r = resScale;
    // The toolbar, graph and list are all stacked down from here. With a window 1000 high and
    // squares of 60, this is 900 - 510 = 390.
    const float bottomOfBoard = 0.9f * winSize.height - 8.5f * edge_;
    const float bar = 35 * s * r;
    const float line = 16 * s * r;  // the height of a line of the small text
    // Below the file letters.
    const float toolbarY = bottomOfBoard - 0.5f * bar - line;
    addToolbar(toolbarY);
    // The lines below it on paper, so that the marks' colours read well.
    addChild(LayerColor::create(kPaper, {W, toolbarY - 0.5f * bar}), 0);

    auto moveLine =
        drawLabels("", "Verdana", {W / 2, toolbarY - 0.5f * bar - 0.7f * line}, r * 0.3f);
    addChild(moveLine, 1, kMoveLineTag);

    const float graphTop = toolbarY - 0.5f * bar - 1.5f * line;
    const float graphHeight = 2.6f * line;
    // touchEnded() reads taps through this same rectangle, so changing it moves the area that
    // responds too.
    graphRect_ = {{0.05f * W, graphTop - graphHeight}, {0.9f * W, graphHeight}};
    auto graph = Node::create();
    addChild(graph, 1, kGraphTag);

    auto progress =
        drawLabels("", "Verdana", {W / 2, graphRect_.origin.y - 0.7f * line}, r * 0.25f);
    progress->setColor({70, 70, 70});
    addChild(progress, 1, kProgressTag);
    addMoveList(graphRect_.origin.y - 1.4f * line);

    // The four square overlays are made once, transparent and hidden.
    for (int tag : {kPlayedFromTag, kPlayedToTag, kBetterFromTag, kBetterToTag}) {
        auto mark = LayerColor::create({0, 0, 0, 0}, {edge_, edge_});
        mark->setVisible(false);
        addChild(mark, 1, tag);
    }
}

void Review::addToolbar(float y) {
    const float W = winSize.width, s = imageScale, r = resScale;
    const float bar = 35 * s * r, small = 30 * s * r;
    addChild(drawImage("bkgrnd1.png", {{W / 2, y}, {W, bar}}, false), 0);
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    struct Button {
        const char* image;
        float x;
        bool toEnd;  // to the first or the last position: the arrow with a bar beside it
        void (Review::*handler)(MenuItem*);
    };
    for (const Button& b : {Button{"ic_back.png", 0.1f, true, &Review::firstCallBack},
                            Button{"ic_back.png", 0.28f, false, &Review::backStepCallBack},
                            Button{"ic_forward.png", 0.72f, false, &Review::nextStepCallBack},
                            Button{"ic_forward.png", 0.9f, true, &Review::lastCallBack}}) {
        // The handler is copied into the callback because b is gone after the loop, while the
        // button lives on.
        auto item = drawMenuItemSprite(
            b.image, b.image, [this, h = b.handler](MenuItem* m) { (this->*h)(m); },
            {{b.x * W, y}, {small, small}}, true);
        if (b.toEnd) {
            // The bar is a child of the arrow and uses its coordinates. It spans -0.2 to -0.08
            // widths on the left or 1.08 to 1.2 on the right, so the gap is 0.08 on both sides.
            const Size c = item->contentSize();
            auto end = LayerColor::create(kBarColour, {0.12f * c.width, 0.8f * c.height});
            end->setPosition({b.x < 0.5f ? -0.2f * c.width : 1.08f * c.width, 0.1f * c.height});
            item->addChild(end, 1);
        }
        menu->addChild(item);
    }
    addChild(menu, 3);
    auto score = drawLabels("", "Verdana", {W / 2, y}, r * 0.4f);
    score->setColor(kBlack);
    addChild(score, 1, kScoreTag);
}

void Review::addMoveList(float top) {
    const float W = winSize.width, s = imageScale, r = resScale;
    const float rowHeight = 18 * s * r;
    // A game that starts with Black leaves the first row's White half empty, and that half counts:
    // four moves fill two rows from White's start but three from Black's.
    const size_t rows = (startPly_ % 2 + plies() + 1) / 2;
    const float height = std::max(1.0f, rows * rowHeight);
    auto container = Node::create();
    container->setContentSize({W, height});
    auto cursor = LayerColor::create({250, 230, 140, 255}, {0.3f * W, rowHeight});
    cursor->setVisible(false);
    // The cursor and the cells are kept as plain pointers; the container owns them, so they are
    // valid only as long as it holds them.
    moveCursor_ = cursor.get();
    container->addChild(cursor, 0);
    for (size_t i = 0; i < plies(); ++i) {
        const int gamePly = startPly_ + static_cast<int>(i);
        const size_t row = (startPly_ % 2 + i) / 2;
        const float y = height - (row + 0.5f) * rowHeight;
        // White's moves carry the number, and so does the first move when it is Black's: game ply
        // 7 gives "4.".
        if (gamePly % 2 == 0 || i == 0) {
            auto number = drawLabels(std::to_string(gamePly / 2 + 1) + ".", "Verdana",
                                     {0.14f * W, y}, r * 0.3f);
            number->setAnchorPoint({1, 0.5f});
            number->setColor({70, 70, 70});
            container->addChild(number, 1);
        }
        auto cell =
            drawLabels(sans_[i], "Verdana", {(gamePly % 2 ? 0.55f : 0.2f) * W, y}, r * 0.3f);
        cell->setAnchorPoint({0, 0.5f});
        moveCells_.push_back(cell.get());
        container->addChild(cell, 1);
    }
    auto view = ScrollView::create({W, std::max(rowHeight, top)}, container);
    view->setDirection(ScrollDirection::Vertical);
    // Lines up the container's top with the view's so that the first moves show: a view 200 high
    // over 500 of rows starts at -300.
    view->setContentOffset({0, top - height}, false);
    moveList_ = view.get();
    addChild(view, 1, kMoveListTag);
}

void Review::poll() {
    analyser_->poll();
    // The costly redraws wait for a new evaluation. The progress line is refreshed on every poll,
    // because a failure leaves the count unchanged.
    if (analyser_->evaluated() != shownEvaluations_) {
        shownEvaluations_ = analyser_->evaluated();
        drawGraph();
        markMoveList();
        showLines();
    }
    showProgress();
    // The timer stops only after this last refresh, so the final state has been drawn.
    if (analyser_->finished() || analyser_->failed()) unschedule(kPoller);
}

void Review::firstCallBack(MenuItem*) { showPly(0); }
// The test at 0 keeps the step from going below the start position.
void Review::backStepCallBack(MenuItem*) { showPly(ply_ == 0 ? 0 : ply_ - 1); }
void Review::nextStepCallBack(MenuItem*) { showPly(ply_ + 1); }
void Review::lastCallBack(MenuItem*) { showPly(plies()); }

void Review::homeCallBack(MenuItem*) {
    playEffect("button.wav");
    leave();
}

void Review::keyBackClicked() { leave(); }

void Review::leave() {
    // A hidden review has already been left. A second call, such as the back key after the home
    // button, stops here, so onClose_ runs only once.
    if (!isVisible()) return;
    unscheduleAllTimers();
    unregisterTouch();
    setKeypadEnabled(false);
    setVisible(false);
    // Releasing the analyser also ends its engine, even in the middle of a search.
    analyser_.reset();
    if (onClose_) onClose_();
    // Removed once the handler that got here has returned.
    if (Node* owner = parent())
        owner->scheduleOnce(
            kRemover, [owner, this](float) { owner->removeChild(this); }, 0);
}

bool Review::touchBegan(Touch&) { return isVisible(); }

void Review::touchEnded(Touch& touch) {
    const Vec2 p = touch.location, start = touch.startLocation;
    if (std::hypot(p.x - start.x, p.y - start.y) > kTapSlop * imageScale * resScale) return;
    if (graphRect_.contains(p) && graphRect_.size.width > 0) {
        // The tap goes to the nearest position: with 40 plies, a share of 0.52 gives 20.8 and so
        // ply 21.
        const float share = (p.x - graphRect_.origin.x) / graphRect_.size.width;
        showPly(static_cast<size_t>(std::lround(share * static_cast<float>(plies()))));
        return;
    }
    if (!moveList_ || moveList_->isTouchMoved()) return;
    // The cells' boxes are in the container's coordinates, which move with scrolling, while the
    // visible window is tested in world coordinates. Without that second test, a tap outside the
    // list could hit a row scrolled out of sight.
    const Vec2 local = moveList_->container()->convertToNodeSpace(p);
    const Rect view{moveList_->convertToWorldSpace({0, 0}), moveList_->viewSize()};
    if (!view.contains(p)) return;
    for (size_t i = 0; i < moveCells_.size(); ++i) {
        Rect box = moveCells_[i]->boundingBox();
        // The whole column's width, so that a short move is as easy to tap as a long one.
        box.size.width = std::max(box.size.width, 0.3f * winSize.width);
        if (box.contains(local)) {
            // Cell i holds move i, and the position it leads to is i + 1.
            showPly(i + 1);
            return;
        }
    }
}
