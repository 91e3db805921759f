// The engine's turns: what is sent when the engine is to move or a hint is asked for,
// the pollers that collect its answer, pondering on the expected reply, and the restart
// of a silent engine.
#include <cstdio>

#include "app/prefs.h"
#include "engine/engine_helper.h"
#include "game/engine_reply.h"
#include "game/game_scene.h"
#include "game/rules.h"
#include "platform/log.h"
#include "platform/message_box.h"

using namespace platform;
using game::Square;

namespace {
constexpr float kTurnPoll = 0.7f;       // after "go depth"
constexpr float kPonderHitPoll = 0.5f;  // after "ponderhit"
constexpr float kHintPoll = 0.3f;       // after "go movetime 4000"
constexpr int kTurnStopPoll = 15;       // "stop" from the poll after this one
constexpr int kTurnRestartPoll = 19;    // a new engine from the poll after this one
constexpr int kHintStopPoll = 12;
constexpr int kHintRestartPoll = 18;
constexpr char kTurnPoller[] = "stepsAns";
constexpr char kHintPoller[] = "showAns";

std::string dots(int polls) { return std::string(static_cast<size_t>(polls / 2), '.'); }

bool noReply(const std::string& reply) { return reply.compare(0, 2, "(n") == 0; }

// A best move the board can play; any other is logged, and the poller waits on past it.
bool isPlayable(const std::string& move) {
    if (game::isCoordinateMove(move)) return true;
    log("bestmove %s refused", move.c_str());
    return false;
}
}  // namespace

std::string GameScene::positionLine(size_t count) const {
    std::string line = "position fen " + setup.fen + " moves";
    for (size_t i = 0; i < count && i < engineMoves.size(); ++i) line += " " + engineMoves[i];
    return line;
}

std::string GameScene::sendFen() const { return positionLine(engineMoves.size()); }

void GameScene::engineMove() {
    float interval = kTurnPoll;
    if (ponderHit) {
        engine->setCmd("ponderhit");
        engine->setCmd("d");
        interval = kPonderHitPoll;
    } else {
        const std::string line = sendFen();
        if (engineMoves.size() > 1) engine->setCmd("stop");
        engine->setCmd(line);
        if (!castlingRights().any()) setup.noCastling = true;
        searchDepth = prefs::difficulty();
        engine->setCmd("d");
        engine->setCmd("go depth " + std::to_string(searchDepth));
    }
    engineBusy = true;
    schedule(
        kTurnPoller, [this](float dt) { stepsAns(dt); }, interval);
}

void GameScene::engineRestart() {
    log("engine broken");
    messageBox("Engine Restart", "Eorror");
    unschedule(kTurnPoller);
    thinkPolls = 0;
    ponderHit = false;
    ponderMove.clear();
    engineReply.clear();
    awaitingPrintout = false;
    engine->init();
    engineMove();
}

void GameScene::stepsAns(float) {
    updatePosition();
    ++thinkPolls;
    reloadTexts();
    setStatus(text(playerWhite ? "bthink" : "wthink") + dots(thinkPolls));
    if (thinkPolls > kTurnStopPoll) {
        log("think over time");
        engine->setCmd("stop");
    }
    if (thinkPolls > kTurnRestartPoll) {
        engineRestart();
        return;
    }
    engineReply += engine->getCmd();
    if (awaitingPrintout) {
        endTurnWithoutReply();
        return;
    }
    const game::EngineReply answer = game::scanReply(engineReply, ponderHit);
    if (!answer.complete) return;
    if (answer.stalemate) {
        gameResult(0);
        return;
    }
    ponderMove = answer.ponder;
    log("ponder %s", ponderMove.c_str());
    if (checkDraw()) {
        gameResult(0);
        return;
    }
    if (answer.move == "(none)") {
        gameResult(1);
        return;
    }
    if (!isPlayable(answer.move)) return;
    handleEngineAnswer(answer.move, answer.ponder);
}

void GameScene::handleEngineAnswer(const std::string& move, const std::string& reply) {
    const Square from = *game::parseSquare(move);
    if (board[from.file][from.rank] == 0) {
        // The engine and the board disagree: the engine is given the board's position.
        const std::string fen = toFen();
        engine->setCmd("d");
        engine->setCmd("position fen " + fen);
        engineMoves.clear();
        setup.fen = fen;
        return;
    }
    moveString(move);
    engineMoves.push_back(move);
    engineMoves.push_back(reply);
    if (noReply(reply)) {
        bool bare = true;
        int knights = 0;
        for (int f = 1; f <= 8; ++f)
            for (int r = 1; r <= 8; ++r) {
                const char c = board[f][r];
                if (c == 'N' || c == 'n') ++knights;
                if (c && c != 'K' && c != 'k' && c != 'N' && c != 'n') bare = false;
            }
        if (bare && knights <= 1) {
            gameResult(0);
            return;
        }
        // Whether the user can still move decides; the printout of the position does.
        engineMoves.pop_back();
        ponderMove.clear();
        engine->setCmd(sendFen());
        engine->setCmd("d");
        engineReply = engine->getCmd();
        awaitingPrintout = true;
        thinkPolls = 0;
        endTurnWithoutReply();
        return;
    }
    if (plyCount == curPuzzleSet) log("mate over");
    engineReply.clear();
    engineBusy = false;
    thinkPolls = 0;
    unschedule(kTurnPoller);
    engine->setCmd(sendFen());
    engine->setCmd("go ponder");
    if (!castlingRights().any()) setup.noCastling = true;
}

// After an engine move without an expected reply: waits for the whole printout, then
// the user is stalemated, mated, or plays on.
void GameScene::endTurnWithoutReply() {
    game::Printout printout = game::scanPrintout(engineReply);
    if (!printout.complete) {
        engineReply += engine->getCmd();
        printout = game::scanPrintout(engineReply);
        if (!printout.complete) return;
    }
    awaitingPrintout = false;
    unschedule(kTurnPoller);
    if (printout.stalemate) {
        gameResult(0);
    } else if (printout.hasLegalMoves) {
        engineReply.clear();
        engineBusy = false;
        thinkPolls = 0;
    } else {
        gameResult(2);
    }
}

void GameScene::autoMoveCallBack(MenuItem*) {
    if (engineBusy) return;
    engine->setCmd("stop");
    if (ponderMove.empty()) {
        engineBusy = true;
        engine->setCmd(sendFen());
        engine->setCmd("go movetime 4000");
        engine->setCmd("d");
        schedule(
            kHintPoller, [this](float dt) { showAns(dt); }, kHintPoll);
        return;
    }
    auto from = game::parseSquare(ponderMove);
    auto to = ponderMove.size() >= 4 ? game::parseSquare(ponderMove.substr(2)) : std::nullopt;
    if (from && to) drawLine(squarePos.at(*from), squarePos.at(*to));
}

void GameScene::showAns(float) {
    engineBusy = true;
    ++thinkPolls;
    if (thinkPolls > kHintStopPoll) engine->setCmd("stop");
    if (thinkPolls >= kHintRestartPoll) {
        messageBox("Engine Restart", "Eorror");
        unschedule(kHintPoller);
        ponderHit = false;
        ponderMove.clear();
        hintReply.clear();
        engine->init();
        engineBusy = false;
        autoMoveCallBack(nullptr);
        thinkPolls = 0;
        return;
    }
    reloadTexts();
    setStatus(text("tip_thinking") + dots(thinkPolls));
    hintReply += engine->getCmd();
    const game::EngineReply answer = game::scanReply(hintReply, ponderHit);
    if (!answer.complete) return;
    if (answer.stalemate) {
        gameResult(0);
        return;
    }
    if (checkDraw()) {
        gameResult(0);
        return;
    }
    if (answer.move == "(none)") {
        gameResult(2);
        return;
    }
    if (!isPlayable(answer.move)) return;
    // A move that leaves the engine no reply is shown like any other.
    const Square from = *game::parseSquare(answer.move);
    const Square to = *game::parseSquare(answer.move.substr(2));
    drawLine(squarePos.at(from), squarePos.at(to));
    // The search is over: the thinking text goes.
    setStatus(text(whiteToMove ? "wthink" : "bthink"));
    unschedule(kHintPoller);
    engineBusy = false;
    hintReply.clear();
    thinkPolls = 0;
}

void GameScene::moveColorChange(MenuItem*) {
    if (engineBusy) return;
    engine->setCmd("stop");
    playerWhite = !playerWhite;
    flip();
    // The expected reply goes; the engine takes over the side to move.
    if (!ponderMove.empty() && !engineMoves.empty()) engineMoves.pop_back();
    ponderMove.clear();
    ponderHit = false;
    engineMove();
}
