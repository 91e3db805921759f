// One game between two UCI engines, adjudicated by the rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/match/process.h"

namespace match {

struct EngineConfig {
    std::string name;
    std::string command;
    std::vector<std::string> options;  // "Name=Value"
    int depth = 0;  // searches to this depth whatever the match's control; 0: none
};

struct Control {
    int64_t baseMs = 0, incMs = 0;  // clock, when baseMs > 0
    int depth = 0;
    int64_t nodes = 0;
    int64_t marginMs = 100;  // overrun allowed before a loss on time
    // Score adjudication: a win when both engines agree for resignMoves moves each.
    int resignScore = 0, resignMoves = 3;
    // A draw when both report at most drawScore from ply drawPly on, for drawMoves moves each.
    int drawScore = -1, drawPly = 80, drawMoves = 8;
};

struct Player {
    EngineConfig config;
    EngineProcess process;
    // (Re)starts the engine and runs the handshake; false if it does not answer.
    bool ready();
    // Options of the games to come, sent at once to a running engine and at every restart.
    void setOptions(const std::vector<std::string>& options);

  private:
    void sendOptions();
};

// What an engine said of the moves to come, checked against the rules: the PVs of its info
// lines and the ponder move of each answer (an answer without one is not counted).
struct AnswerChecks {
    int answers = 0, pvs = 0;
    int badPonders = 0, badPvs = 0;
    void add(const AnswerChecks& o) {
        answers += o.answers;
        pvs += o.pvs;
        badPonders += o.badPonders;
        badPvs += o.badPvs;
    }
};

struct GameResult {
    int whitePoints2 = 1;  // 2 win, 1 draw, 0 loss for white
    std::string result;    // "1-0", "0-1", "1/2-1/2"
    std::string reason;
    std::string pgn;
    AnswerChecks checks[2];  // white's answers, black's
    std::string faults;      // one line per fault: the position and what the engine said
    std::string moves;       // the moves played in coordinate form, each after a space
};

// fen: a position the readers of openings have checked; one the rules refuse plays no game
// (result "*", the reason saying why).
GameResult playGame(Player& white, Player& black, const std::string& fen, const Control& control,
                    const std::string& event, int round);

}  // namespace match
