#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/cs_layer.h"
#include "chess/pgn.h"
#include "game/board_view.h"
#include "game/position.h"
#include "puzzles/chess_board.h"
#include "settings/setting.h"

class EngineHelper;

namespace platform {
class ScrollView;
}

// The game screen: the board a user plays on against the engine, a puzzle or an edited
// position. Its parts live in files by concern: position and text (game_position.cpp),
// rules (game_rules.cpp), moves and notation (game_moves.cpp), touch and promotion
// (game_input.cpp), view and history (game_view.cpp), set-up and navigation
// (game_setup.cpp), engine turns (game_engine.cpp), clocks and results (game_clock.cpp).
class GameScene : public CSLayer, public SettingHost {
  public:
    // Node tags of the game layer and its scene.
    static constexpr int kLayerTag = Setting::kGameLayerTag;
    static constexpr int kMoveListTag = 100;
    static constexpr int kHighlightFromTag = 101;
    static constexpr int kMarkerTag = 102;
    static constexpr int kPromotionTag = 103;
    static constexpr int kUndoTag = 104;
    static constexpr int kHighlightToTag = 109;
    static constexpr int kColourPanelTag = 110;
    static constexpr int kColourPictureTag = 2;  // the panel's picture, on the grey layer
    static constexpr int kStatusTag = 111;
    static constexpr int kWhiteClockTag = 112;
    static constexpr int kCoordinateTag = 113;
    static constexpr int kSettingTag = Setting::kOverlayTag;
    static constexpr int kResultTag = 118;
    static constexpr int kBlackClockTag = 119;
    static constexpr int kDarkSquareTag = 1000;   // + file * 10 + rank
    static constexpr int kLightSquareTag = 2000;  // + file * 10 + rank
    // Where the settings overlay waits while the game shows.
    static constexpr platform::Vec2 kParkedAt = Setting::kParked;
    static int pieceTag(game::Square sq) { return sq.file * 10 + sq.rank; }

    // A game against the engine, resumed or new by "startcolor".
    static platform::ScenePtr scene();
    // A puzzle (mode 2) or a game from an edited position (mode 3).
    static platform::ScenePtr scene(ChessBoard board);

    void GameInit(ChessBoard board);
    void ComGameInit();

    // Position and text.
    [[nodiscard]] bool StringJX(const std::string& text);
    std::string toFen() const;

    // Rules.
    void showMove(int file, int rank, char letter);
    void MoveX(int file, int rank, int colourCode);
    void MoveY(int file, int rank, int colourCode);
    void drawChoose(platform::Vec2 point, int file, int rank);
    bool checkW();
    bool checkB();

    // Moves and notation.
    void moveString(const std::string& move);
    std::string toUCI(const std::string& record) const;
    void updateMoveStr();
    void changeColor();
    void drawLine(platform::Vec2 first, platform::Vec2 second);

    // Touch and promotion.
    bool touchBegan(platform::Touch& touch) override;
    void touchMoved(platform::Touch& touch) override;
    void touchEnded(platform::Touch& touch) override;
    void showChange();
    void changeCallBack(platform::MenuItem* sender);
    void compChangeCallBack(platform::Node* node);

    // View and history.
    void addBg();
    void addLetter();
    void flip();
    void updatePosition();
    void reload() override;
    void moveStringSave(const std::string& record);
    void backStepCallBack(platform::MenuItem* sender);
    void nextStepCallBack(platform::MenuItem* sender);

    // Set-up and navigation.
    void comStart();
    void backStart();
    void whiteStartCallBack(platform::MenuItem* sender);
    void blackStartCallBack(platform::MenuItem* sender);
    void backCallBack(platform::MenuItem* sender);
    void nextCallBack(platform::MenuItem* sender);
    void restartCallBack(platform::MenuItem* sender);
    void settingCallBack(platform::MenuItem* sender);
    void flipCallBack(platform::MenuItem* sender);
    void keyBackClicked() override;
    void keyMenuClicked() override;
    void gameResult(int code);
    bool checkDraw() const;

    // Engine turns.
    void engineMove();
    std::string sendFen() const;
    void stepsAns(float dt);
    void showAns(float dt);
    void autoMoveCallBack(platform::MenuItem* sender);
    void moveColorChange(platform::MenuItem* sender);

    // The game as PGN (to the games folder and the clipboard, with a note in the status
    // line), and its review over this screen, which hides until the review hands back.
    void pgnCallBack(platform::MenuItem* sender);
    void reviewCallBack(platform::MenuItem* sender);

    // Clocks.
    void wsteps(float dt);
    void bsteps(float dt);

    // Position state.
    game::Board board{};
    boardview::SquarePoints squarePos;
    int targetMarks[9][9] = {};
    bool showMarks = false;
    bool playerWhite = true;
    bool whiteToMove = true;
    bool whiteAtBottom = true;
    int moveNumber = 1;
    int pieceStyle = 1;
    int boardStyle = 3;
    std::vector<std::string> fenFields;
    ChessBoard setup;

    // Moves, history and input.
    int fromFile = 0, fromRank = 0, toFile = 0, toRank = 0;
    char promotionPiece = 'q';
    int plyCount = 0;
    std::vector<std::string> moveRecords;
    std::string moveListText;
    std::string moveListPrefix;
    platform::Label* moveListLabel = nullptr;
    platform::ScrollView* moveListView = nullptr;
    float moveListHeight = 0;
    platform::Menu* stepMenu = nullptr;
    bool pieceSelected = false;
    char pickedPiece = 0;
    platform::Node* pickedSprite = nullptr;
    std::vector<std::string> engineMoves;
    std::vector<std::string> redoEngineMoves;
    std::string ponderMove;
    bool ponderHit = false;
    bool engineBusy = false;
    bool colourPanelOpen = false;

    // Set-up, engine and clocks.
    EngineHelper* engine = nullptr;
    int curPuzzleNo = 0, curPuzzleSet = 0;
    int thinkPolls = 0;
    int whiteTime = 0, blackTime = 0;
    int searchDepth = 15;
    std::string engineReply;
    std::string hintReply;

  private:
    void resetPlay();
    // Builds the board view and loads a position text; false, with a log line, when the
    // text is rejected (the board then stays empty and no game starts).
    bool loadPosition(const std::string& fen);
    void startEngineGame(const std::string& saved, int startColor);
    void startNewGame(int startColor);
    void addSettingOverlay();
    // The PGN and review buttons, into `menu`: in a row at `y` of the result panel `panel`,
    // or, with no panel, beside the move list (in the step row's menu, which the panels
    // hold still).
    void addRecordButtons(platform::Menu& menu, const platform::Node* panel, float y);
    // The game so far as a record; nothing, with a log line, when the rules refuse it.
    std::optional<chess::PgnGame> pgnGame() const;
    int resultCode = -1;   // the result panel's code; -1 while the game goes on
    std::string pgnFile_;  // where this game's PGN went first
    // The position line of the start position and the first `count` moves played.
    std::string positionLine(size_t count) const;
    // The engine's answer in this turn, once it is complete; false to wait for more.
    void handleEngineAnswer(const std::string& move, const std::string& reply);
    void endTurnWithoutReply();
    void engineRestart();
    bool awaitingPrintout = false;
    platform::Menu* navMenu = nullptr;  // home, new game, settings
    // Whether the undo row took touches when the colour-choice panel opened over it.
    bool stepMenuEnabledUnderPanel = true;
    // What a move changes besides the board, kept so that undo restores it.
    struct PositionFields {
        game::CastlingRights castling;
        bool noCastling = false;
        std::string enPassant;
    };
    std::vector<PositionFields> positionHistory;  // one per entry of moveRecords

    // The position as stored, with the user's colour to move.
    std::string storedFen();
    // Stores the game: `fen` under "save" (and "editsave" from an edited position) outside
    // puzzles, the move list under "showsave" against the engine, and once a move is
    // played, that the game is one to resume; then flushes.
    void storeGame(const std::string& fen);
    void addColourPanel();
    // A "button2.png" button carrying a caption, as the panels use them.
    platform::MenuItemPtr makePanelButton(const std::string& caption, platform::Vec2 at,
                                          platform::MenuCallback cb);
    game::CastlingRights castlingRights() const;
    void setCastlingRights(game::CastlingRights rights);
    // A piece sprite for `letter` on `sq`, added at z-order 1 with the square's tag.
    platform::Node* addPieceSprite(char letter, game::Square sq);
    void removeMarkers();
    // Whether the king of a colour is attacked; if so the status label says who gives
    // check and the highlights mark the king and the attacker.
    bool reportCheck(bool whiteKing);
    void hideHighlights();
    // The side-to-move label's text, made smaller when it is wider than its room.
    void setStatus(const std::string& line);
    static constexpr float kStatusFactor = 0.3f;  // the status line's label factor
    float statusRoom = 0;                         // width the status line may take
    // Shows the move list text and scrolls to its end; stores it in a game against the
    // engine.
    void showMoveList();
    // The coordinates beside the board in the orientation `whiteAtBottom` gives.
    void drawCoordinates(bool whiteBelow);
    // Runs the one-second clock of the side to move and stops the other.
    void runClockOfSideToMove();
    // One second more on a clock: shown in its label, stored and flushed.
    void tickClock(int& seconds, int tag, void (*store)(int));
    void stopClocks();
    // The touch board: the square under a point, and the sprite back to its square.
    std::optional<game::Square> squareUnder(platform::Vec2 p) const;
    // Picks up the user's piece on `sq` and marks its targets.
    void pickUp(game::Square sq);
    void returnPickedPiece();
    // Plays the user's coordinate move unless it leaves the own king attacked, and hands
    // the turn to the engine.
    void playUserMove(const std::string& move);
    void refuseMove(const std::string& move);
    void handOver(const std::string& move);
};
