#pragma once

#include <memory>
#include <string>

#include "app/chess_board.h"
#include "app/cs_layer.h"
#include "game/board_view.h"
#include "game/position.h"
#include "platform/menu.h"

namespace platform {
class LayerColor;
class Sprite;
}  // namespace platform

// The board editor: pieces taken from a palette below the board are put on and taken
// off the squares by single taps; the option panel sets side to move, castling and an
// en passant file and starts a game from the position as White or as Black. The edit
// is stored under "editsave" after each placement and whenever the screen is left.
// Screen, palette and taps live in edit_board.cpp; the option panel, the checks and the
// hand-over to the game in edit_options.cpp; the clipboard in edit_clipboard.cpp.
class EditBoard : public CSLayer {
  public:
    // Node tags of the layer.
    static constexpr int kMarkTag = 101;
    static constexpr int kCoordinateTag = 104;
    static constexpr int kMessageTag = 111;
    static constexpr int kMessageZ = 3;  // above the dim layer and the option panel
    // Tags of the panel's controls; the en passant options are tagged with their file,
    // 1..8, and editor::kNoEnPassant.
    static constexpr int kWhiteQueenSideTag = 105;
    static constexpr int kWhiteKingSideTag = 106;
    static constexpr int kBlackQueenSideTag = 107;
    static constexpr int kBlackKingSideTag = 108;
    static constexpr int kWhiteMovesTag = 109;
    static constexpr int kBlackMovesTag = 110;
    static int pieceTag(int file, int rank) { return file * 10 + rank; }

    static platform::ScenePtr scene();
    static std::shared_ptr<EditBoard> create();
    bool init() override;
    void addBg();
    void opinionShow();

    bool touchBegan(platform::Touch& touch) override;
    void keyBackClicked() override;
    void backCallBack(platform::MenuItem* sender);
    void initBoardBack(platform::MenuItem* sender);
    void clearBoardCallBack(platform::MenuItem* sender);

    // Counters, checks and the position text.
    void numhelper(char letter, bool added);
    int checknum() const;
    std::string toFen();
    // Reads a position text onto the board with its sprites; the caller has emptied the
    // board and the counters. False, with nothing changed, when the text cannot be read.
    [[nodiscard]] bool StringJX(const std::string& text);

    // The option panel.
    void passantCallBack(platform::MenuItem* sender);
    void colorMoveCallBack(platform::MenuItem* sender);
    void castleCallBack(platform::MenuItem* sender);
    void passChooseCallBack(platform::MenuItem* sender);
    void whiteStartCallBack(platform::MenuItem* sender);
    void blackStartCallBack(platform::MenuItem* sender);

    // The clipboard: a position text taken in place of the edit when it is one the editor
    // could start, else refused in the message line; the edit's text given out.
    void pasteCallBack(platform::MenuItem* sender);
    void copyCallBack(platform::MenuItem* sender);

    boardview::SquarePoints squarePos;
    platform::Vec2 palettePos[2][7] = {};  // [0] black, [1] white; slots 1..6 = K Q R B N P
    game::Board board{};
    std::string whiteCount, blackCount;
    char selectedPiece = 'p';
    float squareSize = 0;
    bool whiteToMove = true;
    bool optionsPanelOpen = false;
    ChessBoard setup;
    platform::Menu* mainMenu = nullptr;
    platform::Sprite* optionsPanel = nullptr;
    platform::LayerColor* dimLayer = nullptr;
    platform::Menu* panelMenu = nullptr;
    int enPassantChoice = 0;

  private:
    // A button of two sheet frames centred on `at`, carrying a black caption of
    // `captionSize` times the resource scale.
    std::shared_ptr<platform::MenuItemSprite> makeCaptionedButton(
        const std::string& normal, const std::string& pressed, const std::string& caption,
        platform::Vec2 at, float captionSize, platform::MenuCallback callback);
    // A piece's sprite on its square, at z 1 with the square's tag.
    void addPieceSprite(char letter, int file, int rank);
    // Takes every piece and its sprite off the board and zeroes the counters.
    void emptyBoard();
    // Stores a position text under "editsave" and flushes.
    void storeEdit(const std::string& fen);
    // Puts the text of a key into the message line, the table loaded afresh; an empty key
    // empties the line.
    void showProblem(const std::string& key);
    // What keeps the position from being played: a count problem first, then a side not to
    // move in check; empty when it may be played.
    std::string problemKey() const;
    // After any change of the pieces: the castling rights they no longer allow are dropped,
    // the boxes show the rights the position gets, and the message line its problem.
    void boardChanged();
    void showCastling();
    void closePanel();
    // Starts the game from the edited position with the user playing `colour`.
    void startGame(const std::string& colour);
    // Builds the option panel's controls inside `optionsPanel`.
    void addSideToMove();
    void addCastling();
    void addEnPassant();
    void addPlayButtons();
    // The paste and copy buttons in the free squares beside the palette.
    void addClipboardButtons();
    // The panel's controls show the side to move, castling rights and en passant choice.
    void showOptions();
    // A toggle of two sheet frames on `at` in the panel, showing `index`, with its black
    // caption just right of it; returns the caption.
    platform::Label* addPanelToggle(const std::string& caption, platform::Vec2 at,
                                    const char* first, const char* second, int index, int tag,
                                    platform::MenuCallback callback);
};
