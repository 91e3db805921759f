// The engine's turns and the hint: what is sent, the one poller that collects the answer,
// pondering on the expected reply, and the restart of a silent or faulty engine. Nothing
// the engine says is played unless the rules find it legal in the position sent.
#include "app/prefs.h"
#include "app/strength.h"
#include "engine/engine_helper.h"
#include "game/engine_reply.h"
#include "game/game_scene.h"
#include "platform/log.h"
#include "platform/message_box.h"

using namespace platform;

namespace {

std::string dots(int polls) { return std::string(static_cast<size_t>(polls / 2), '.'); }

bool isLegal(const game::GameState& state, const game::CoordMove& move) {
    for (const game::CoordMove& m : state.legalMoves())
        if (m == move) return true;
    return false;
}

}  // namespace

std::string GameScene::positionLine(bool withReply) const {
    std::string line = "position fen " + state_->startFen() + " moves";
    for (const std::string& m : state_->coordMoves()) line += " " + m;
    if (withReply && !turn_.ponderMove.empty()) line += " " + turn_.ponderMove;
    return line;
}

std::string GameScene::sendFen() const { return positionLine(false); }

void GameScene::engineMove() {
    if (!state_ || state_->phase() != game::Phase::EngineThinking) return;
    if (playLineDefence()) return;
    const strength::Level level = strength::levelOf(prefs::strength());
    const game::PollPlan* plan = &game::kTurnPlan;
    // A ponder search at another level than the one chosen since is no answer at this one.
    if (turn_.ponderHit && turn_.level == level.stored) {
        engine->setCmd("ponderhit");
        engine->setCmd("d");
        plan = &game::kPonderHitPlan;
    } else {
        turn_.ponderHit = false;
        if (state_->records().size() > 1) engine->setCmd("stop");
        tellStrength(level);
        engine->setCmd(positionLine(false));
        engine->setCmd("d");
        engine->setCmd(strength::engineOrders(level.stored).go);
        turn_.level = level.stored;
    }
    startPolling(*plan);
}

// A fresh engine plays at full strength: it needs telling only once a rated level comes.
void GameScene::tellStrength(const strength::Level& level) {
    if (!level.isRated() && engine->sentOptions().empty()) return;
    engine->setOptions(strength::engineOrders(level.stored).options);
}

void GameScene::startPolling(const game::PollPlan& plan) {
    if (turn_.plan) unschedule(turn_.plan->timer);
    turn_.plan = &plan;
    turn_.polls = 0;
    turn_.reply.clear();
    schedule(
        plan.timer, [this](float) { poll(); }, plan.interval);
}

void GameScene::stepsAns(float) { poll(); }
void GameScene::showAns(float) { poll(); }

void GameScene::poll() {
    if (!turn_.plan) return;
    const game::PollPlan& plan = *turn_.plan;
    if (!plan.hint) updatePosition();
    ++turn_.polls;
    reloadTexts();
    setStatus(text(plan.hint       ? "tip_thinking"
                   : playerWhite() ? "bthink"
                                   : "wthink") +
              dots(turn_.polls));
    if (turn_.polls > plan.stopAfter) {
        log("think over time");
        engine->setCmd("stop");
    }
    if (turn_.polls > plan.restartAfter) {
        restartEngine();
        return;
    }
    for (int i = 0; i < game::kReadsPerPoll; ++i) {
        const std::string read = engine->getCmd();
        if (read.empty()) break;
        turn_.reply += read;
    }
    if (turn_.reply.size() > game::kReplyKept)
        turn_.reply.erase(0, turn_.reply.size() - game::kReplyKept);
    const game::EngineReply answer = game::scanReply(turn_.reply, turn_.ponderHit);
    if (!answer.complete) return;
    if (plan.hint)
        handleHintAnswer(answer.move);
    else
        handleTurnAnswer(answer.move, answer.ponder);
}

void GameScene::finishTurn() {
    if (turn_.plan) unschedule(turn_.plan->timer);
    turn_.plan = nullptr;
    turn_.polls = 0;
    turn_.reply.clear();
}

// Nothing of the answer is played: it is dropped, and the wait goes on as for a silent
// engine, to its restart. An answer of a stopped ponder search can come after the new
// printout, and this drops it too.
void GameScene::engineFault(const std::string& why) {
    log("engine fault: %s", why.c_str());
    const size_t answer = turn_.reply.rfind("bestmove");
    if (answer != std::string::npos) {
        const size_t end = turn_.reply.find('\n', answer);
        turn_.reply.erase(answer, end == std::string::npos ? std::string::npos : end - answer + 1);
    }
}

// A new engine process, asked the same again.
void GameScene::restartEngine() {
    log("engine broken");
    messageBox("Engine Restart", "Eorror");
    const bool hint = turn_.plan && turn_.plan->hint;
    finishTurn();
    turn_.ponderHit = false;
    turn_.ponderMove.clear();
    engine->init();
    if (hint) {
        engine->setCmd("stop");
        hintSearch();
    } else {
        engineMove();
    }
}

void GameScene::handleTurnAnswer(const std::string& move, const std::string& reply) {
    log("ponder %s", reply.c_str());
    const std::optional<game::CoordMove> m = game::readCoordMove(move);
    game::MoveEffect effect;
    if (!m || !state_->engineMove(*m, &effect)) {
        engineFault("bestmove " + move + " is no legal move here");
        return;
    }
    finishTurn();
    moveString(effect);
    if (showResultIfOver()) return;
    turn_.ponderHit = false;
    turn_.ponderMove.clear();
    const std::optional<game::CoordMove> expected = game::readCoordMove(reply);
    if (expected && isLegal(*state_, *expected)) {
        turn_.ponderMove = game::coordText(*expected);
        engine->setCmd(positionLine(true));
        engine->setCmd("go ponder");
    }
}

void GameScene::autoMoveCallBack(MenuItem*) {
    if (!state_ || !state_->allows(game::Control::Hint)) return;
    engine->setCmd("stop");
    // The expected reply of a search at full strength is the engine's best move; a rated
    // level's is not, and the hint searches, which ends the ponder search.
    const auto expected = game::readCoordMove(turn_.ponderMove);
    if (expected && !strength::levelOf(turn_.level).isRated()) {
        drawLine(squarePos_.at(expected->from), squarePos_.at(expected->to));
        return;
    }
    turn_.ponderMove.clear();
    if (state_->beginHint()) hintSearch();
}

void GameScene::hintSearch() {
    tellStrength(strength::levelOf(strength::Level::kMostDepth));
    engine->setCmd(positionLine(false));
    engine->setCmd("go movetime 4000");
    engine->setCmd("d");
    startPolling(game::kHintPlan);
}

void GameScene::handleHintAnswer(const std::string& move) {
    const std::optional<game::CoordMove> m = game::readCoordMove(move);
    if (!m || !isLegal(*state_, *m)) {
        engineFault("hint " + move + " is no legal move here");
        return;
    }
    finishTurn();
    state_->endHint();
    drawLine(squarePos_.at(m->from), squarePos_.at(m->to));
    // The search is over: the thinking text goes.
    setStatus(turnText());
}

void GameScene::moveColorChange(MenuItem*) {
    if (!state_ || !state_->allows(game::Control::SwitchSides)) return;
    engine->setCmd("stop");
    if (!state_->switchSides()) return;
    flip();
    // The expected reply goes; the engine takes over the side to move.
    turn_.ponderMove.clear();
    turn_.ponderHit = false;
    engineMove();
}
