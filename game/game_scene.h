#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chess_board.h"
#include "app/cs_layer.h"
#include "app/setting_overlay.h"
#include "app/strength.h"
#include "chess/pgn.h"
#include "game/board_view.h"
#include "game/position.h"
#include "game/state/game_state.h"
#include "game/state/poll_plan.h"

class EngineHelper;

namespace platform {
class ScrollView;
}

// The game screen: the board a user plays on against the engine, a puzzle or an edited
// position; the view and the wiring of the game value (game/state/game_state.h), whose
// phase every handler asks first. Its parts live in game/screen/ in files by concern:
// position and text (game_position.cpp),
// rules (game_rules.cpp), moves and notation (game_moves.cpp), touch and promotion
// (game_input.cpp), view and history (game_view.cpp), set-up and navigation
// (game_setup.cpp), engine turns (game_engine.cpp), clocks and results (game_clock.cpp), a
// puzzle along its proven line (game_puzzle.cpp).
class GameScene : public CSLayer, public SettingHost {
  public:
    // Node tags of the game layer and its scene.
    static constexpr int kLayerTag = SettingOverlay::kGameLayerTag;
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
    static constexpr int kSettingTag = SettingOverlay::kOverlayTag;
    static constexpr int kResultTag = 118;
    static constexpr int kBlackClockTag = 119;
    static constexpr int kPuzzlePanelTag = 120;  // a puzzle's wrong or correct panel
    static constexpr int kQuestionTag = 121;     // "+" asking before it ends a game
    static constexpr int kCheckTag = 122;        // the king in check
    static constexpr int kTitleTag = 123;
    static constexpr int kWhiteCaptionTag = 124;  // "White:" before its clock
    static constexpr int kBlackCaptionTag = 125;
    static constexpr int kRecordButtonTag = 126;  // the PGN and review buttons beside the list
    static constexpr int kDarkSquareTag = 1000;   // + file * 10 + rank
    static constexpr int kLightSquareTag = 2000;  // + file * 10 + rank
    // Where the settings overlay waits while the game shows.
    static constexpr platform::Vec2 kParkedAt = SettingOverlay::kParked;
    static int pieceTag(game::Square sq) { return sq.file * 10 + sq.rank; }

    // A game against the engine, resumed or new by "startcolor".
    static platform::ScenePtr scene();
    // A puzzle (mode 2) or a game from an edited position (mode 3).
    static platform::ScenePtr scene(ChessBoard board);

    void GameInit(ChessBoard record);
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
    void moveString(const game::MoveEffect& effect);
    void updateMoveStr();
    void changeColor();
    void drawLine(platform::Vec2 first, platform::Vec2 second);

    // Touch and promotion.
    bool touchBegan(platform::Touch& touch) override;
    void touchMoved(platform::Touch& touch) override;
    void touchEnded(platform::Touch& touch) override;
    void showChange();
    void changeCallBack(platform::MenuItem* sender);

    // View and history.
    void addBg();
    void addLetter();
    void flip();
    void updatePosition();
    void reload() override;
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

    // What tests and the settings overlay read.
    const game::GameState& state() const { return *state_; }
    bool hasGame() const { return state_.has_value(); }
    const game::Board& board() const;
    const boardview::SquarePoints& squarePos() const { return squarePos_; }
    const ChessBoard& setup() const { return setup_; }
    bool playerWhite() const { return state_ ? state_->userWhite() : true; }
    bool whiteToMove() const { return state_ ? state_->whiteToMove() : true; }
    bool whiteAtBottom() const { return whiteAtBottom_; }
    bool engineBusy() const;
    bool colourPanelOpen() const;
    bool pieceSelected() const { return pieceSelected_; }
    bool ponderHit() const { return turn_.ponderHit; }
    const std::string& ponderMove() const { return turn_.ponderMove; }
    int thinkPolls() const { return turn_.polls; }
    int targetMark(int file, int rank) const { return targetMarks_[file][rank]; }
    const std::string& moveListText() const { return moveListText_; }
    // The coordinate moves since the start position, then the engine's expected reply.
    std::vector<std::string> engineMoves() const;
    std::vector<std::string> moveRecords() const;
    std::vector<std::string> redoEngineMoves() const;
    int plyCount() const { return state_ ? static_cast<int>(state_->records().size()) : 0; }
    platform::Menu* stepMenu() const { return stepMenu_; }
    int pieceStyle() const { return pieceStyle_; }
    int boardStyle() const { return boardStyle_; }

  private:
    // A button of a message panel: its caption and what it does.
    struct PanelButton {
        std::string caption;
        platform::MenuCallback callback;
    };
    // What a message panel says, asked again in the language of the moment.
    struct PanelContent {
        std::string message;
        std::vector<PanelButton> buttons;
    };
    using PanelRecipe = std::function<PanelContent()>;
    // The picture "tsk.png" over the board with a message and one to three buttons in a
    // row, at z-order 2 under `tag`; the row's menu, a child of the picture. The recipe is
    // kept, so that a language chosen while the panel shows relabels it.
    platform::Menu* addMessagePanel(int tag, PanelRecipe recipe);
    // The result panel: its message and buttons, then a second row with the game's record.
    void addResultPanel(PanelRecipe recipe);
    std::map<int, PanelRecipe> panelRecipes_;

    // A puzzle along its line (game_puzzle.cpp). The record's line judges the user's moves
    // when the rules accept it for the record's position; else the puzzle is a game that
    // is solved by winning it.
    void usePuzzleLine();
    // The line's defence, played after a pause in place of the engine's search; false off
    // the line.
    bool playLineDefence();
    // After the user's move: the wrong or the correct panel; false when neither is due.
    bool showPuzzlePanel();
    void retryCallBack(platform::MenuItem* sender);
    void solutionCallBack(platform::MenuItem* sender);
    void playSolutionStep();
    void playOnCallBack(platform::MenuItem* sender);
    // Whether a result code solves the puzzle played: the line done, or without a line a win.
    bool puzzleWon(int code) const;
    // Ticks the puzzle once, with its mark of a wrong try when it had one.
    void recordSolved();
    bool hasNextPuzzle() const;
    std::vector<game::CoordMove> solutionLeft_;

    // Builds the board view and starts the game of a position text; false, with a log
    // line, when the text is rejected (the board then stays empty and no game starts).
    bool loadPosition(const std::string& fen, bool userWhite);
    void startEngineGame(const std::string& saved, int startColor);
    void startNewGame(int startColor);
    // "+" over a game with moves played asks first; its answer; the new game itself.
    void askNewGame();
    void newGameAnswer(bool yes);
    void restartNow();
    void resumeStoredMoves(const std::string& saved);
    // The last move's highlights and undo, for a game resumed with its moves.
    void showLastMove();
    // The last-move highlights on two points, without the move's sound; in red while a
    // puzzle's wrong move stands.
    void markSquares(platform::Vec2 first, platform::Vec2 second);
    // The red of the highlight on a king in check and on a puzzle's wrong move: it reads on
    // the light and the dark squares of every board, where the highlight's own gold goes
    // olive on the dark ones.
    static constexpr platform::Color3B kMarkRed{235, 50, 40};
    void addSettingOverlay();
    // The PGN and review buttons, into `menu`: in a row at `y` of the result panel `panel`,
    // or, with no panel, beside the move list (in the step row's menu, which the panels
    // hold still).
    void addRecordButtons(platform::Menu& menu, const platform::Node* panel, float y);
    // The game so far as a record; nothing, with a log line, when the rules refuse it.
    std::optional<chess::PgnGame> pgnGame() const;
    std::string pgnFile_;  // where this game's PGN went first
    // Pieces of the picture: the top bar and its title, the squares, the two button rows,
    // the move list.
    void addTopBar();
    std::string titleText();
    // Every text of the screen again in the language now chosen: the title, the status
    // line, the clocks' captions, the buttons beside the list and the colour panel.
    void relabel();
    void addSquares();
    void addButtons(float toolbarY);
    void addMoveList();
    void addColourPanel();
    // A "button2.png" button carrying a caption, as the panels use them.
    platform::MenuItemPtr makePanelButton(const std::string& caption, platform::Vec2 at,
                                          platform::MenuCallback cb);
    // A piece sprite for `letter` on `sq`, added at z-order 1 with the square's tag.
    platform::Node* addPieceSprite(char letter, game::Square sq);
    // Every piece sprite again from the board, for a board that changed by more than a move.
    void redrawPieces();
    void removeMarkers();
    // Whether the king of a colour is attacked; if so the check's own mark shows on it.
    bool reportCheck(bool whiteKing);
    // A clock's label from the game's clock.
    void showClock(bool white);
    void hideHighlights();
    // The side-to-move label's text, made smaller when it is wider than its room.
    void setStatus(const std::string& line);
    // The status line's text for the side to move: the engine's thinking, or the user's move.
    std::string turnText();
    static constexpr float kStatusFactor = 0.3f;  // the status line's label factor
    float statusRoom = 0;                         // width the status line may take
    void addStatusAndClocks();
    // Shows the move list text and scrolls to its end; stores it in a game against the
    // engine.
    void showMoveList();
    // Stores the game while the user is to move: "save" against the engine, "editsave"
    // from an edited position, nothing in a puzzle; the move list under "showsave" against
    // the engine; then flushes.
    void storeGame();
    // The coordinates beside the board in the orientation `whiteAtBottom` gives.
    void drawCoordinates(bool whiteBelow);
    // Runs the one-second clock of the side to move and stops the other, while the game
    // is in play.
    void runClockOfSideToMove();
    void tickClock(bool white);
    void stopClocks();
    // The touch board: the square under a point, and the sprite back to its square.
    std::optional<game::Square> squareUnder(platform::Vec2 p) const;
    // Picks up the user's piece on `sq` and marks its targets.
    void pickUp(game::Square sq);
    void returnPickedPiece();
    // Plays the user's move unless the rules refuse it, and hands the turn over.
    void playUserMove(game::CoordMove move);
    void handOver(const game::CoordMove& move);
    // After undo or redo: the board, the list and the stored game again.
    void afterHistoryStep();
    // After a transition: the result panel when the game ended.
    bool showResultIfOver();

    // The one poll driver of the engine's turn and the hint.
    void startPolling(const game::PollPlan& plan);
    void poll();
    void engineFault(const std::string& why);
    void restartEngine();
    void handleTurnAnswer(const std::string& move, const std::string& reply);
    void handleHintAnswer(const std::string& move);
    void finishTurn();
    // The position line of the start position and the moves played, with the expected
    // reply when `withReply`.
    std::string positionLine(bool withReply) const;
    void hintSearch();
    // Tells the engine a level's options before a search, unless its process holds them.
    void tellStrength(const strength::Level& level);

    std::optional<game::GameState> state_;
    ChessBoard setup_;
    EngineHelper* engine = nullptr;
    struct EngineTurn {
        const game::PollPlan* plan = nullptr;
        int polls = 0;
        std::string reply;
        std::string ponderMove;  // the engine's expected reply; "(none" when none
        bool ponderHit = false;
        int level =
            strength::Level::kMostDepth;  // stored strength of the last search and its ponder
    } turn_;
    std::string moveListPrefix;
    std::string moveListText_;   // as stored: plain spaces
    std::string moveListShown_;  // as shown: no line break within a move pair
    int curPuzzleNo = 0, curPuzzleSet = 0;

    // The view.
    boardview::SquarePoints squarePos_;
    int targetMarks_[9][9] = {};
    bool legalTargets_[9][9] = {};  // of the piece picked up, by the rules library
    bool showMarks = false;
    bool whiteAtBottom_ = true;
    int pieceStyle_ = 1;
    int boardStyle_ = 3;
    game::Square fromSquare, toSquare;
    bool pieceSelected_ = false;
    char pickedPiece = 0;
    platform::Node* pickedSprite = nullptr;
    platform::Label* moveListLabel = nullptr;
    platform::ScrollView* moveListView = nullptr;
    float moveListHeight = 0;
    platform::Menu* stepMenu_ = nullptr;
    platform::Menu* navMenu = nullptr;  // home, new game, settings
};
