// The editor and the clipboard: a position text pasted in place of the edit, and the
// edit's text copied out.
#include "editor/edit_board.h"
#include "editor/edit_fen.h"
#include "editor/edit_paste.h"
#include "platform/clipboard.h"
#include "platform/label.h"
#include "platform/log.h"

using namespace platform;

// Called from opinionShow, once addBg has set the menu, the square points and the palette points
// used here.
void EditBoard::addClipboardButtons() {
    const float Q = squareSize;
    struct Button {
        const char* key;
        int file;
        void (EditBoard::*handler)(MenuItem*);
    };
    // Between the palette's two rows, in the files it leaves free.
    const float y = (palettePos[0][1].y + palettePos[1][1].y) / 2;
    for (const Button& b : {Button{"copy", 1, &EditBoard::copyCallBack},
                            Button{"paste", 8, &EditBoard::pasteCallBack}}) {
        // Files a and h, level with the middle of the palette: rows at 1.4 and 2.4 square edges
        // below rank 1 give 1.9.
        const Vec2 at{squarePos.at(b.file, 1).x, y};
        mainMenu->addChild(drawMenuItemSprite(
            "button2.png", "button1.png", [this, h = b.handler](MenuItem* m) { (this->*h)(m); },
            {at, {0.95f * Q, 0.8f * Q}}, true));
        auto caption = drawLabels(text(b.key), "Verdana", at, resScale * 0.3f);
        caption->setColor({0, 0, 0});
        fitWidth(*caption, 0.85f * Q);
        addChild(caption, 2);
    }
}

void EditBoard::pasteCallBack(MenuItem*) {
    playEffect("button.wav");
    const editor::Pasted pasted = editor::readPastedFen(clipboard().text());
    // Tested before the board is emptied, so a refused text leaves the edit as it was.
    if (pasted.fen.empty()) {
        showProblem(pasted.problemKey);
        return;
    }
    emptyBoard();
    if (!StringJX(pasted.fen)) return;
    const std::string& ep = setup.enPassant;
    // "e6" gives 5 and "-" gives kNoEnPassant. The rank is dropped because the writer derives it
    // from the side to move.
    enPassantChoice = ep.size() == 2 ? ep[0] - 'a' + 1 : editor::kNoEnPassant;
    showOptions();
    // The text is written anew, not stored as pasted: unsupported castling rights and an
    // impossible en passant square drop out.
    const std::string fen = toFen();
    log("position %s", fen.c_str());
    storeEdit(fen);
    showProblem("pasted");
}

void EditBoard::copyCallBack(MenuItem*) {
    playEffect("button.wav");
    // The message line serves for success as well as failure.
    showProblem(clipboard().setText(toFen()) ? "copied" : "copy_failed");
}
