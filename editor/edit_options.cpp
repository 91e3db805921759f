// The editor's start button and option panel: side to move, castling rights, the en
// passant file and the two play buttons; the message line; the hand-over to the game.
#include <algorithm>

#include "app/screens.h"
#include "editor/edit_board.h"
#include "editor/edit_fen.h"
#include "editor/edit_rules.h"
#include "platform/director.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/menu.h"
#include "platform/sprite.h"

using namespace platform;

namespace {
constexpr Color3B kBlack{0, 0, 0};
// Toggle indexes: castling and en passant show "circle2.png" at kOn; the side-to-move
// radios show it at kChosen.
constexpr int kOff = 0, kOn = 1;
constexpr int kChosen = 0, kNotChosen = 1;

// The castling toggles: each side's rights stand under its side-to-move radio, White's
// on the left, Black's in the right column, which leaves room for "O-O-O" in the panel.
constexpr float kRightColumn = 0.74f;  // of the panel's width
constexpr float kCaptionRoom = 0.16f;  // of the panel's width: the widest castling caption
struct CastlingToggle {
    int tag;
    // A pointer to member lets the code that builds the toggles and the callback that flips them
    // share one table, so a right and its tag are paired in one place.
    bool ChessBoard::*flag;
    const char* caption;
    float x, y;  // of the toggle, in the panel's width and height
};
constexpr CastlingToggle kCastlingToggles[] = {
    {EditBoard::kWhiteKingSideTag, &ChessBoard::castleWhiteKing, "O-O", 0.5f, 0.75f},
    {EditBoard::kWhiteQueenSideTag, &ChessBoard::castleWhiteQueen, "O-O-O", 0.5f, 0.65f},
    {EditBoard::kBlackKingSideTag, &ChessBoard::castleBlackKing, "O-O", kRightColumn, 0.75f},
    {EditBoard::kBlackQueenSideTag, &ChessBoard::castleBlackQueen, "O-O-O", kRightColumn, 0.65f},
};

// Null when the menu has no child with this tag or the child is not a toggle.
MenuItemToggle* toggleIn(Menu* menu, int tag) {
    return dynamic_cast<MenuItemToggle*>(menu->getChildByTag(tag));
}
}  // namespace

void EditBoard::opinionShow() {
    const float W = winSize.width, H = winSize.height, s = imageScale, r = resScale;
    const float Q = squareSize;
    selectedPiece = 'p';
    Node* mark = getChildByTag(kMarkTag);
    mark->setPosition(palettePos[0][6]);
    mark->setVisible(true);

    auto start =
        makeCaptionedButton("btn_down.png", "btn_up.png", text("start"),
                            {squarePos.at(8, 1).x - Q / 2, squarePos.at(8, 1).y - 3.4f * Q}, 0.4f,
                            [this](MenuItem* m) { passantCallBack(m); });
    mainMenu->addChild(start);

    auto dim = LayerColor::create({130, 130, 130, 150});
    dim->setVisible(false);
    dimLayer = dim.get();
    addChild(dim, 2);
    auto panel = drawImage("editboard_tsk.png", {{W / 2, 0.55f * H}, {0, 0}}, true);
    panel->setScale(0.9f * s);
    panel->setVisible(false);
    optionsPanel = panel.get();
    addChild(panel, 2);
    auto menu = Menu::create();
    menu->setPosition({0, 0});
    panelMenu = menu.get();
    optionsPanel->addChild(menu, 2);

    const Size P = optionsPanel->contentSize();
    const float A = P.width, B = P.height;
    struct Heading {
        const char* key;
        float y;
    };
    for (const Heading& h :
         {Heading{"side_to_move", 0.9f}, Heading{"castling", 0.7f}, Heading{"passant", 0.5f}}) {
        auto label =
            drawLabels(text(h.key), "TimesNewRomanPS-BoldMT", {0.05f * A, h.y * B}, r * 0.5f / s);
        label->setAnchorPoint({0, 0.5f});
        label->setColor(kBlack);
        optionsPanel->addChild(label, 1);
    }
    for (float y : {0.8f, 0.6f}) {
        auto line = LayerColor::create({130, 130, 130, 255}, {0.9f * A, 5 * s});
        line->setPosition({0.05f * A, y * B});
        optionsPanel->addChild(line, 1);
    }
    addSideToMove();
    addCastling();
    addEnPassant();
    addPlayButtons();
    addClipboardButtons();

    // The high-definition class's 52 points above rank 8 in every class, so that the line
    // stays between the board and the top bar on the smallest window.
    auto message = drawLabels("", "Verdana", {W / 2, squarePos.at(1, 8).y + 26 * s * r}, r * 0.25f);
    // Above the dim layer: a refusal of the play buttons is read with the panel open.
    addChild(message, kMessageZ, kMessageTag);
    boardChanged();
}

Label* EditBoard::addPanelToggle(const std::string& caption, Vec2 at, const char* first,
                                 const char* second, int index, int tag, MenuCallback callback) {
    // The caption is anchored at its left edge, so it starts 0.05 of the panel width from the
    // toggle's centre however long the text is.
    const float captionX = at.x + 0.05f * optionsPanel->contentSize().width;
    auto label = drawLabels(caption, "Verdana", {captionX, at.y}, resScale * 0.4f / imageScale);
    label->setAnchorPoint({0, 0.5f});
    label->setColor(kBlack);
    optionsPanel->addChild(label, 1);
    auto toggle = drawMenuItemToggle(first, second, std::move(callback), {at, {0, 0}}, true);
    toggle->setSelectedIndex(index);
    panelMenu->addChild(toggle, 0, tag);
    return label.get();
}

void EditBoard::addSideToMove() {
    const Size P = optionsPanel->contentSize();
    const float A = P.width, B = P.height;
    struct Radio {
        const char* key;
        float x;
        int tag;
        bool chosen;
    };
    for (const Radio& radio : {Radio{"whiteM", 0.5f, kWhiteMovesTag, whiteToMove},
                               Radio{"blackM", kRightColumn, kBlackMovesTag, !whiteToMove}}) {
        Label* label = addPanelToggle(text(radio.key), {radio.x * A, 0.9f * B}, "circle2.png",
                                      "circle1.png", radio.chosen ? kChosen : kNotChosen, radio.tag,
                                      [this](MenuItem* m) { colorMoveCallBack(m); });
        // A long caption is squeezed so that it keeps clear of the next radio or the
        // panel's edge; where its own scale is narrower already, that one stays.
        const float width = label->contentSize().width;
        if (width > 0.25f * A) label->setScaleX(std::min(label->scaleX(), 0.15f * A / width));
    }
}

void EditBoard::addCastling() {
    const Size P = optionsPanel->contentSize();
    for (const CastlingToggle& c : kCastlingToggles) {
        Label* caption = addPanelToggle(c.caption, {c.x * P.width, c.y * P.height}, "circle1.png",
                                        "circle2.png", setup.*c.flag ? kOn : kOff, c.tag,
                                        [this](MenuItem* m) { castleCallBack(m); });
        // Clear of the next column's boxes and of the panel's edge.
        fitWidth(*caption, kCaptionRoom * P.width);
    }
}

void EditBoard::addEnPassant() {
    const Size P = optionsPanel->contentSize();
    const float A = P.width, B = P.height;
    auto addOption = [&](const std::string& caption, Vec2 at, int tag) {
        addPanelToggle(caption, at, "circle1.png", "circle2.png",
                       tag == enPassantChoice ? kOn : kOff, tag,
                       [this](MenuItem* m) { passChooseCallBack(m); });
    };
    // Files a..e on the upper line, f..h and "none" on the lower.
    for (int n = 1; n <= 8; ++n) {
        const int column = n <= 5 ? n - 1 : n - 6;
        const float y = n <= 5 ? 0.4f : 0.3f;
        addOption(std::string(1, static_cast<char>('a' + n - 1)),
                  {(0.15f * column + 0.1f) * A, y * B}, n);
    }
    addOption(text("none"), {0.58f * A, 0.3f * B}, editor::kNoEnPassant);
}

void EditBoard::addPlayButtons() {
    const Size P = optionsPanel->contentSize();
    const float A = P.width, B = P.height;
    struct Play {
        const char* key;
        float x;
        void (EditBoard::*handler)(MenuItem*);
    };
    for (const Play& play : {Play{"whiteP", 0.3f, &EditBoard::whiteStartCallBack},
                             Play{"blackP", 0.7f, &EditBoard::blackStartCallBack}}) {
        auto item = makeCaptionedButton("button2.png", "button1.png", text(play.key),
                                        {play.x * A, 0.1f * B}, 0.3f,
                                        [this, h = play.handler](MenuItem* m) { (this->*h)(m); });
        item->setScale(1.6f * imageScale);
        panelMenu->addChild(item);
    }
}

void EditBoard::showProblem(const std::string& key) {
    reloadTexts();
    if (auto* line = dynamic_cast<Label*>(getChildByTag(kMessageTag)))
        line->setString(key.empty() ? "" : text(key));
}

std::string EditBoard::problemKey() const {
    if (const int problem = checknum()) return editor::countProblemKey(problem);
    // The engine cannot play on from a position whose side not to move is in check, nor from
    // one with a pawn on the first or last rank, which a stored edit may hold.
    if (std::string check = editor::checkProblemKey(board, whiteToMove); !check.empty())
        return check;
    return editor::pawnRankProblemKey(board);
}

void EditBoard::boardChanged() {
    editor::dropUnsupportedCastling(board, setup);
    showCastling();
    showProblem(problemKey());
}

void EditBoard::showCastling() {
    if (!panelMenu) return;
    for (const CastlingToggle& c : kCastlingToggles)
        toggleIn(panelMenu, c.tag)->setSelectedIndex(setup.*c.flag ? kOn : kOff);
}

void EditBoard::passantCallBack(MenuItem*) {
    // The side to move is set in the panel, so only the counts keep it closed.
    if (const int problem = checknum()) {
        showProblem(editor::countProblemKey(problem));
        return;
    }
    optionsPanelOpen = true;
    optionsPanel->setVisible(true);
    dimLayer->setVisible(true);
}

// Only hides the nodes, so the choices made in the panel are still there when it opens again.
void EditBoard::closePanel() {
    optionsPanelOpen = false;
    optionsPanel->setVisible(false);
    dimLayer->setVisible(false);
}

void EditBoard::colorMoveCallBack(MenuItem* sender) {
    whiteToMove = sender->tag() != kBlackMovesTag;
    toggleIn(panelMenu, kWhiteMovesTag)->setSelectedIndex(whiteToMove ? kChosen : kNotChosen);
    toggleIn(panelMenu, kBlackMovesTag)->setSelectedIndex(whiteToMove ? kNotChosen : kChosen);
    showProblem(problemKey());
}

void EditBoard::showOptions() {
    toggleIn(panelMenu, kWhiteMovesTag)->setSelectedIndex(whiteToMove ? kChosen : kNotChosen);
    toggleIn(panelMenu, kBlackMovesTag)->setSelectedIndex(whiteToMove ? kNotChosen : kChosen);
    showCastling();
    for (int tag = 1; tag <= editor::kNoEnPassant; ++tag)
        if (MenuItemToggle* option = toggleIn(panelMenu, tag))
            option->setSelectedIndex(tag == enPassantChoice ? kOn : kOff);
}

void EditBoard::castleCallBack(MenuItem* sender) {
    for (const CastlingToggle& c : kCastlingToggles) {
        if (c.tag != sender->tag()) continue;
        bool& flag = setup.*c.flag;
        flag = !flag;
    }
    // A right the pieces do not allow stays off.
    editor::dropUnsupportedCastling(board, setup);
    showCastling();
}

void EditBoard::passChooseCallBack(MenuItem* sender) {
    // With "none" (9) chosen, a tap on e turns 5 on and 9 off, then stores 5. The old choice is
    // needed to find its toggle, so it is overwritten last.
    toggleIn(panelMenu, sender->tag())->setSelectedIndex(kOn);
    // Tapping the chosen option again leaves none shown while the choice stays.
    if (MenuItemToggle* chosen = toggleIn(panelMenu, enPassantChoice))
        chosen->setSelectedIndex(kOff);
    enPassantChoice = sender->tag();
}

void EditBoard::whiteStartCallBack(MenuItem*) { startGame("white"); }
void EditBoard::blackStartCallBack(MenuItem*) { startGame("black"); }

void EditBoard::startGame(const std::string& colour) {
    setup.colour = colour;
    const std::string fen = toFen();
    log("position %s color %s", fen.c_str(), colour.c_str());
    setup.fen = fen;
    storeEdit(fen);
    if (const std::string problem = problemKey(); !problem.empty()) {
        showProblem(problem);
        return;
    }
    unregisterTouch();
    Director::shared().replaceScene(screens::game(setup));
}
