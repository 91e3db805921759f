// The editor's screen: board, palette and buttons, the taps that put pieces on and take
// them off, "init" and "clear", and leaving with the edit stored.
#include "editor/edit_board.h"

#include <cstdio>

#include "app/keys.h"
#include "app/prefs.h"
#include "app/screens.h"
#include "editor/edit_fen.h"
#include "editor/edit_rules.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/sprite.h"

using namespace platform;

namespace {
constexpr Color3B kBlack{0, 0, 0};
// The editor shows its pieces in the first piece set, whatever the settings say.
constexpr int kPieceSet = 1;
// Index 0 holds a blank so that slots 1 to 6 match palettePos; row 0 is black and row 1 white, so
// [1][2] is 'Q'.
constexpr char kPaletteLetters[2][8] = {" kqrbnp", " KQRBNP"};

// `side` is the full edge, and the box reaches half of it each way from the centre.
bool inBox(Vec2 p, Vec2 centre, float side) {
    return Rect{{centre.x - side / 2, centre.y - side / 2}, {side, side}}.contains(p);
}
}  // namespace

ScenePtr EditBoard::scene() { return sceneWith(create()); }

std::shared_ptr<EditBoard> EditBoard::create() { return createScreen<EditBoard>(); }

// The order matters: addBg sets squarePos, which StringJX needs to place sprites, and opinionShow
// builds its toggles from the side, castling rights and en passant choice as they stand by then.
// The counters start from kNoPieces because StringJX only adds to them.
bool EditBoard::init() {
    whiteCount = blackCount = editor::kNoPieces;
    whiteToMove = true;
    optionsPanelOpen = false;
    enPassantChoice = editor::kNoEnPassant;
    setup.mode = 3;
    setup.fen = prefs::savedEdit();
    if (!CSLayer::init()) return false;
    registerTouch(0, true);
    addBg();
    // A rejected text leaves board, counters and sprites untouched, so the start position can be
    // read straight after without emptying anything.
    if (!StringJX(setup.fen)) {
        log("stored edit rejected, start position: %s", setup.fen.c_str());
        setup.fen = kStartFen;
        (void)StringJX(setup.fen);
    }
    opinionShow();
    return true;
}

void EditBoard::addBg() {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    // The selection mark waits one window width to the left until opinionShow moves it onto the
    // black pawn, the piece selected at the start.
    addChild(drawImage("choosed.png", {{-W, 0}, {0, 0}}, true), 1, kMarkTag);
    addChild(LayerColor::create({134, 115, 102, 255}), 0);

    const int boardSet = prefs::boardStyle();
    squareSize = boardview::squareEdge(boardSet, s);
    const float Q = squareSize;
    squarePos = boardview::SquarePoints(winSize, Q);
    addChild(drawImage("topbar.png", {{W / 2, 0.95f * H}, {W, H / 10}}, false), 0);

    auto menu = Menu::create();
    menu->setPosition({0, 0});
    mainMenu = menu.get();
    addChild(menu, 1);
    const float home = 35 * s * r;
    mainMenu->addChild(drawMenuItemSprite(
        "ic_home.png", "ic_home.png", [this](MenuItem* m) { backCallBack(m); },
        {{0.15f * W, 0.95f * H}, {home, home}}, true));
    auto title = drawLabels(text("gametitle8"), "Verdana", {W / 2, 0.95f * H}, r * 0.5f);
    title->setColor(kBlack);
    addChild(title, 1);

    for (int rank = 1; rank <= 8; ++rank)
        for (int file = 1; file <= 8; ++file)
            addChild(drawImage(boardview::squareFrame(boardview::isLight(file, rank), boardSet),
                               {squarePos.at(file, rank), {0, 0}}, true),
                     0);

    // The palette: black above white, king to pawn in the columns of files b..g, on
    // squares whose colours alternate like the board's.
    const float rank1 = squarePos.at(1, 1).y;
    // Slot 1 falls on file b and slot 6 on file g, which leaves files a and h free beside the
    // palette for the clipboard buttons. The rows lie one square edge apart, so they meet without
    // overlapping.
    for (int slot = 1; slot <= 6; ++slot) {
        const float x = squarePos.at(slot + 1, 1).x;
        palettePos[0][slot] = {x, rank1 - 1.4f * Q};
        palettePos[1][slot] = {x, rank1 - 2.4f * Q};
        for (int row = 0; row < 2; ++row) {
            // Slot 1 is light in the black row and dark in the white one; slot 2 is the reverse.
            const bool light = (slot % 2 == 1) == (row == 0);
            addChild(drawImage(boardview::squareFrame(light, boardSet),
                               {palettePos[row][slot], {0, 0}}, true),
                     0);
            auto piece = drawImage(boardview::pieceFrame(kPaletteLetters[row][slot], kPieceSet),
                                   {palettePos[row][slot], {0, 0}}, true);
            piece->setScale(0.9f * s);
            addChild(piece, 1);
        }
    }

    struct Button {
        const char* key;
        int file;
        void (EditBoard::*handler)(MenuItem*);
    };
    // Half a square left of files b and e, and one square edge below the white palette row.
    // opinionShow puts the start button on the same line, half a square left of file h, so the
    // three stand three files apart.
    for (const Button& b : {Button{"init", 2, &EditBoard::initBoardBack},
                            Button{"clear", 5, &EditBoard::clearBoardCallBack}}) {
        mainMenu->addChild(
            makeCaptionedButton("btn_down.png", "btn_up.png", text(b.key),
                                {squarePos.at(b.file, 1).x - Q / 2, rank1 - 3.4f * Q}, 0.4f,
                                [this, h = b.handler](MenuItem* m) { (this->*h)(m); }));
    }

    const boardview::CoordinateGaps gap = boardview::coordinateGaps(s, r);
    // One pass labels both edges: n = 3 writes "3" to the left of rank 3 and "C" below file c.
    for (int n = 1; n <= 8; ++n) {
        char rank[4], file[4];
        std::snprintf(rank, sizeof rank, "%d", n);
        std::snprintf(file, sizeof file, "%c", 'A' + n - 1);
        addChild(drawLabels(rank, "Verdana",
                            {squarePos.at(1, n).x - gap.rank, squarePos.at(1, n).y}, r * 0.3f),
                 0, kCoordinateTag);
        addChild(drawLabels(file, "Verdana", {squarePos.at(n, 1).x, rank1 - gap.file}, r * 0.3f), 0,
                 kCoordinateTag);
    }
}

std::shared_ptr<MenuItemSprite> EditBoard::makeCaptionedButton(const std::string& normal,
                                                               const std::string& pressed,
                                                               const std::string& caption, Vec2 at,
                                                               float captionSize,
                                                               MenuCallback callback) {
    auto item = drawMenuItemSprite(normal, pressed, std::move(callback), {at, {0, 0}}, true);
    // The caption is a child of the button, so it is placed in the button's own coordinates, at
    // half its size, and not at `at`.
    const Size size = item->contentSize();
    // The button scales its caption by s again.
    auto label = drawLabels(caption, "Verdana", {size.width / 2, size.height / 2},
                            resScale * captionSize / imageScale);
    label->setColor(kBlack);
    item->addChild(label, 1);
    return item;
}

// Draws only: the caller sets the board letter and the counter. The tag is how the sprite is found
// again for removal, for example 54 for e4; piece tags run from 11 to 88, below the layer's other
// tags, which start at 101.
void EditBoard::addPieceSprite(char letter, int file, int rank) {
    auto sprite = drawImage(boardview::pieceFrame(letter, kPieceSet),
                            {squarePos.at(file, rank), {0, 0}}, true);
    sprite->setScale(0.9f * imageScale);
    addChild(sprite, 1, pieceTag(file, rank));
}

// The whole edit happens on the press, and every path returns false. An open panel is asked first,
// then the palette, then the board.
bool EditBoard::touchBegan(Touch& touch) {
    const Vec2 p = touch.location;
    // A tap inside the open panel changes nothing here. One outside closes it and still goes on to
    // act on the palette or square beneath.
    if (optionsPanelOpen) {
        if (optionsPanel->boundingBox().contains(p)) return false;
        closePanel();
    }
    for (int row = 0; row < 2; ++row)
        for (int slot = 1; slot <= 6; ++slot)
            if (inBox(p, palettePos[row][slot], squareSize)) {
                selectedPiece = kPaletteLetters[row][slot];
                Node* mark = getChildByTag(kMarkTag);
                mark->setPosition(palettePos[row][slot]);
                mark->setVisible(true);
                return false;
            }
    const std::optional<game::Square> sq = squarePos.squareAt(p, squareSize);
    if (!sq) return false;
    char& square = board[sq->file][sq->rank];
    // An occupied square is emptied whatever piece is selected, so replacing a piece takes two
    // taps. The count goes down before the letter is zeroed, because numhelper needs the letter.
    if (square) {
        numhelper(square, false);
        square = 0;
        while (getChildByTag(pieceTag(sq->file, sq->rank)))
            removeChildByTag(pieceTag(sq->file, sq->rank));
        // Unlike a placement, a removal is not stored at this point.
        boardChanged();
        return false;
    }
    const bool pawn = selectedPiece == 'p' || selectedPiece == 'P';
    // Checked before anything is written, so a refusal leaves board and counters as they were. It
    // comes after the removal branch, so a pawn already on an edge rank can still be taken off.
    if (pawn && (sq->rank == 1 || sq->rank == 8)) {
        showProblem("pawn_edge");
        return false;
    }
    square = selectedPiece;
    numhelper(square, true);
    addPieceSprite(square, sq->file, sq->rank);
    const std::string fen = toFen();
    log("position %s", fen.c_str());
    storeEdit(fen);
    boardChanged();
    return false;
}

// Side to move, castling flags and en passant choice stay as they are; callers go on to
// boardChanged or StringJX to bring the rest into line.
void EditBoard::emptyBoard() {
    whiteCount = blackCount = editor::kNoPieces;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            if (!board[file][rank]) continue;
            board[file][rank] = 0;
            while (getChildByTag(pieceTag(file, rank))) removeChildByTag(pieceTag(file, rank));
        }
}

void EditBoard::initBoardBack(MenuItem*) {
    emptyBoard();
    // StringJX adds to the counters and sprites, so the board has to be empty by now or pieces
    // would be counted twice.
    setup.fen = kStartFen;
    (void)StringJX(setup.fen);
    boardChanged();
}

// With no kings or rooks left, boardChanged clears all four castling rights. Putting the pieces
// back does not restore them; they have to be ticked again in the panel.
void EditBoard::clearBoardCallBack(MenuItem*) {
    emptyBoard();
    boardChanged();
}

void EditBoard::storeEdit(const std::string& fen) {
    prefs::setSavedEdit(fen);
    prefs::flush();
}

// The edit is stored before the scene is replaced. The sender is not used, which lets the back key
// pass null.
void EditBoard::backCallBack(MenuItem*) {
    playEffect("button.wav");
    storeEdit(toFen());
    unregisterTouch();
    Director::shared().replaceScene(screens::mainMenu());
}

void EditBoard::keyBackClicked() { backCallBack(nullptr); }

// To be called once for each piece put on or taken off; a missed or doubled call leaves the
// counters out of step with the board, and checknum judges by the counters alone.
void EditBoard::numhelper(char letter, bool added) {
    editor::countPiece(whiteCount, blackCount, letter, added);
}

// Zero means that the counts are in order; other values are turned into a message key by
// countProblemKey.
int EditBoard::checknum() const { return editor::countProblem(whiteCount, blackCount); }

// Not a plain read: the writer also clears castling flags in `setup` that the pieces no longer
// support. With no rook on h1, castleWhiteKing becomes false.
std::string EditBoard::toFen() {
    return editor::writeEditFen(board, whiteToMove, enPassantChoice, setup);
}

bool EditBoard::StringJX(const std::string& text) {
    std::optional<editor::EditFen> fen = editor::readEditFen(text);
    if (!fen) return false;
    board = fen->board;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            if (char letter = board[file][rank]) {
                // Counter and sprite follow each letter copied in, the same pair of steps as a
                // single placement.
                numhelper(letter, true);
                addPieceSprite(letter, file, rank);
            }
    whiteToMove = fen->whiteToMove;
    // Holds the side to move only for now; startGame overwrites it with the side the user plays.
    setup.colour = whiteToMove ? "white" : "black";
    setup.castleWhiteKing = fen->castling.whiteKing;
    setup.castleWhiteQueen = fen->castling.whiteQueen;
    setup.castleBlackKing = fen->castling.blackKing;
    setup.castleBlackQueen = fen->castling.blackQueen;
    // The writer decides whether a right is left.
    setup.noCastling = true;
    // Kept as text only. toFen writes its en passant field from enPassantChoice, so a caller that
    // wants this one kept must convert it, as pasteCallBack does.
    setup.enPassant = fen->enPassant;
    setup.halfMoveClock = fen->halfMoveClock;
    setup.fullMoveNumber = fen->fullMoveNumber;
    return true;
}
