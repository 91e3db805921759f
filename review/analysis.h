#pragma once

#include <optional>
#include <string>

#include "chess/position.h"

// What the engine makes of a game: the evaluation of each position read from its reply to
// "go depth", the pawns each move played lost by it, and the mark that loss earns, as chess
// players write it.
namespace review {

// Scores are centipawns from White's side, held within +-kScoreCap: beyond ten pawns a
// position is won or lost alike, and a mate counts as the cap.
inline constexpr int kScoreCap = 1000;

struct Evaluation {
    int score = 0;                        // White's side, within +-kScoreCap
    std::optional<int> mate;              // moves to mate, positive when White mates; 0 mated
    chess::Move best = chess::MOVE_NONE;  // none where the game is over
};

// The evaluation of a position with no move: mate (the side to move mated) or stalemate;
// nothing where a move can be played.
std::optional<Evaluation> finalEvaluation(const chess::Position& pos);

// The engine's answer so far to a search of `pos`. Waiting until a "bestmove" line ends
// it; then Done with the score of the last "info ... score" line and the best move, or
// Refused, with the reason, when no score came, a score is out of any engine's range or
// the best move is not legal in `pos`.
struct Reply {
    enum class State { Waiting, Done, Refused } state = State::Waiting;
    Evaluation evaluation;
    std::string why;
};
Reply readReply(const std::string& text, const chess::Position& pos);

// A move loses what the evaluation falls by from the mover's side between the position
// before it and the one after; the engine's own best move loses nothing.
int lossOf(const Evaluation& before, const Evaluation& after, chess::Color mover,
           chess::Move played);

// The marks a loss earns: at least one pawn "?!", three pawns "?", nine pawns "??".
enum class Mark { None, Inaccuracy, Mistake, Blunder };
inline constexpr int kInaccuracyLoss = 100, kMistakeLoss = 300, kBlunderLoss = 900;
Mark markOf(int loss);
// "?!", "?", "??" or "".
const char* markText(Mark mark);

// "+1.25", "-0.40", "0.00", "#3", "#-2", "#" (mated): the score as players read it, from
// White's side.
std::string scoreText(const Evaluation& e);

}  // namespace review
