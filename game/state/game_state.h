#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chess/position.h"
#include "game/coord_move.h"
#include "game/rules.h"
#include "game/state/controls.h"
#include "game/state/puzzle_play.h"

// The game as a value: the position (as the board shows it, and as the rules library
// judges it), the move records, the clocks, the user's colour, the mode and the phase.
// Its transitions are the only way the game changes; none applies a move the rules
// library does not find legal, and after a result only a new game changes anything.
namespace game {

// The modes of the setup record, as stored.
namespace mode {
inline constexpr int kSettings = 0, kEngine = 1, kPuzzle = 2, kEdited = 3;
}

// The result codes of a game's end, from the user's side.
enum Result : int { kDraw = 0, kUserWins = 1, kUserLoses = 2 };

// The stored "startcolor": how the next game against the engine begins.
enum StartColour : int { kResume = 0, kNewAsBlack = 1, kNewAsWhite = 2 };

// The most moves a stored game may hold: far beyond any game the fifty-move rule lets
// last, and few enough to replay at once.
inline constexpr size_t kMaxStoredMoves = 6000;

// One move played: what it was and its eight-character record (notation.h).
struct MoveRecord {
    CoordMove move;
    std::string record;
};

class GameState {
  public:
    // A game from a position text in which the user plays `userWhite` (the side to move
    // when unset); nothing, with the reason in `why`, unless the text is free of control
    // characters and the rules library finds the position legal. The position is taken as
    // the rules library reads it. The engine opens when its side is to move.
    static std::optional<GameState> begin(std::string_view fen,
                                          std::optional<bool> userWhite = std::nullopt,
                                          std::string* why = nullptr);
    // A stored game again: `moves` (as storedMoves() writes them) played from `startFen`,
    // the user to move at the end. Nothing, with the reason in `why`, unless every move is
    // legal in turn and they lead to `storedFen` (placement, side to move, castling and en
    // passant; the clocks of the text do not count).
    static std::optional<GameState> resume(std::string_view startFen, std::string_view moves,
                                           std::string_view storedFen, std::string* why = nullptr);

    Phase phase() const { return phase_; }
    bool allows(Control control) const { return game::allows(phase_, control); }
    std::optional<Result> result() const { return result_; }

    const Board& board() const { return now_.board; }
    bool whiteToMove() const { return now_.whiteToMove; }
    bool userWhite() const { return userWhite_; }
    bool userToMove() const { return now_.whiteToMove == userWhite_; }
    CastlingRights castling() const { return now_.castling; }
    const std::string& enPassant() const { return now_.enPassant; }
    int moveNumber() const { return moveNumber_; }
    const std::vector<MoveRecord>& records() const { return records_; }
    const std::vector<CoordMove>& redoMoves() const { return redo_; }
    std::optional<CoordMove> pendingPromotion() const { return pending_; }

    // The start position as the engine gets it, and the moves played since.
    const std::string& startFen() const { return startFen_; }
    std::vector<std::string> coordMoves() const;
    // The same, as stored: one space between.
    std::string storedMoves() const;
    // The position now, as stored: placement, side, castling, en passant, clocks.
    std::string fen() const;
    // The moves in pairs as players write them, numbered from the start position's move.
    std::vector<std::string> movePairs() const;
    // Every legal move of the side to move.
    std::vector<CoordMove> legalMoves() const;
    // The end the rules see: mate, stalemate, a threefold repetition, the fifty-move rule or
    // material that can mate no king.
    std::optional<Result> endByRules() const;
    // What is wrong with the value, empty when the board agrees with the rules library's
    // position after the records; for tests.
    std::string brokenInvariant() const;

    // The user's move, in UserToMove. A pawn reaching its last rank without a promotion
    // letter opens PromotionPending. An applied move hands the turn to the engine, or
    // ends the game when the engine's side cannot move.
    enum class Outcome { Applied, NeedsPromotion, Illegal, NotNow };
    Outcome userMove(CoordMove move, MoveEffect* effect = nullptr);
    Outcome choosePromotion(char piece, MoveEffect* effect = nullptr);
    // The engine's move, in EngineThinking; false (nothing applied) unless legal for the
    // engine's side.
    [[nodiscard]] bool engineMove(CoordMove move, MoveEffect* effect = nullptr);
    // Takes back the last two moves, or plays the two taken back, with the user to move. In
    // PuzzleWrong, undo takes back the wrong move alone.
    bool undo();
    bool redo();
    // Mode 3's switch of sides: the engine takes over the side to move.
    bool switchSides();

    bool beginHint();
    void endHint();
    bool openColourChoice();
    void closeColourChoice();
    // "+" over the user's turn with moves played: the question, and its answer "no".
    bool openNewGameQuestion();
    void closeNewGameQuestion();
    void finish(Result result);

    // A puzzle played along its proven line: each move of the user is judged by it, a wrong
    // one opens PuzzleWrong, the line's last one PuzzleSolved (or the result, when it
    // mates). False, and nothing judged, unless the rules accept the line and it starts
    // from this game's position with no move played.
    [[nodiscard]] bool setPuzzleLine(const puzzle::Line& line);
    bool hasPuzzleLine() const { return line_.has_value(); }
    // How the moves played stand against the line; NoLine without one.
    PuzzleStanding puzzleStanding() const;
    bool puzzleSolved() const { return puzzleSolved_; }
    bool hadWrongTry() const { return wrongTry_; }
    bool playingOn() const { return playingOn_; }
    // In EngineThinking on the line: the line's defence, which the engine's side plays in
    // place of a search; nothing off the line or once play goes on.
    std::optional<CoordMove> lineDefence() const;
    // PuzzleWrong: the moves taken back as far as the line is shown from, and the line's
    // moves from there, which solutionMove plays one by one in ShowingSolution.
    std::optional<std::vector<CoordMove>> beginSolution();
    [[nodiscard]] bool solutionMove(CoordMove move, MoveEffect* effect = nullptr);
    // PuzzleSolved: the game goes on against the engine, the line no longer judging.
    bool playOn();

    // Clocks of the game against the engine, in seconds, never below 0 and never past
    // the largest int.
    int clock(bool white) const { return white ? whiteTime_ : blackTime_; }
    void setClocks(int white, int black);
    void addSecond(bool white);

  private:
    GameState() = default;
    // Applies a move the rules library finds legal; false when it does not.
    bool apply(CoordMove move, MoveEffect* effect);
    void afterMove();
    void rebuild();
    // Judges the user's move just applied against the puzzle's line; true when it opened a
    // puzzle phase or ended the game.
    bool judgePuzzleMove();

    FenPosition start_, now_;
    chess::Position startPos_, pos_;
    std::string startFen_;
    int startNumber_ = 1, moveNumber_ = 1;
    std::vector<MoveRecord> records_;
    std::vector<CoordMove> redo_;
    std::optional<CoordMove> pending_;
    bool userWhite_ = true;
    Phase phase_ = Phase::UserToMove;
    Phase beforePanel_ = Phase::UserToMove;
    std::optional<Result> result_;
    int whiteTime_ = 0, blackTime_ = 0;
    std::optional<puzzle::Line> line_;
    bool puzzleSolved_ = false, wrongTry_ = false, playingOn_ = false;
};

}  // namespace game
