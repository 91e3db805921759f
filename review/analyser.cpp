#include "review/analyser.h"

#include "engine/engine_helper.h"
#include "platform/log.h"

namespace review {

namespace {
// Reads in one poll at most this many times the link's chunk: a search's lines are far
// fewer, and a flood cannot hold the frame.
constexpr int kReadsPerPoll = 16;
// A reply longer than this is no search's answer.
constexpr size_t kMaxReplyBytes = 1 << 20;
}  // namespace

Analyser::Analyser(std::string fen, std::vector<chess::Move> moves, int depth,
                   const std::string& filesDir)
    : fen_(std::move(fen)),
      moves_(std::move(moves)),
      depth_(depth),
      engine_(std::make_unique<EngineHelper>()),
      evaluations_(moves_.size() + 1) {
    engine_->setFilesDir(filesDir);
}

// The engine ends with the link.
Analyser::~Analyser() = default;

chess::Position Analyser::positionAt(size_t ply) const {
    chess::Position pos;
    if (!pos.setFen(fen_)) return pos;
    for (size_t i = 0; i < ply; ++i) pos.makeMove(moves_[i]);
    return pos;
}

void Analyser::start() {
    engine_->init();
    if (!engine_->hasEngine()) {
        fail("the engine cannot run");
        return;
    }
    engine_->setCmd("uci");
    ask();
}

void Analyser::fail(const std::string& why) {
    why_ = why;
    asking_ = false;
    platform::log("review: %s", why.c_str());
    engine_->shutdown();
}

// Asks for the next position the game has not ended in; those it has are evaluated here.
void Analyser::ask() {
    while (!finished()) {
        const chess::Position pos = positionAt(next_);
        if (auto final = finalEvaluation(pos)) {
            evaluations_[next_++] = final;
            continue;
        }
        std::string line = "position fen " + fen_ + " moves";
        for (size_t i = 0; i < next_; ++i) line.append(" ").append(chess::moveToUci(moves_[i]));
        engine_->setCmd(line);
        engine_->setCmd("go depth " + std::to_string(depth_));
        reply_.clear();
        silentPolls_ = 0;
        asking_ = true;
        return;
    }
    asking_ = false;
    engine_->shutdown();
}

void Analyser::poll() {
    if (!asking_) return;
    bool heard = false;
    for (int i = 0; i < kReadsPerPoll; ++i) {
        const std::string chunk = engine_->getCmd();
        if (chunk.empty()) break;
        reply_ += chunk;
        heard = true;
    }
    if (reply_.size() > kMaxReplyBytes) {
        fail("the engine's answer never ends");
        return;
    }
    const Reply reply = readReply(reply_, positionAt(next_));
    if (reply.state == Reply::State::Refused) {
        fail(reply.why);
        return;
    }
    if (reply.state == Reply::State::Done) {
        evaluations_[next_++] = reply.evaluation;
        ask();
        return;
    }
    silentPolls_ = heard ? 0 : silentPolls_ + 1;
    if (silentPolls_ == kStopPolls) engine_->setCmd("stop");
    if (silentPolls_ < kRestartPolls) return;
    if (restarted_) {
        fail("the engine stays silent");
        return;
    }
    restarted_ = true;
    platform::log("review: the engine is silent, starting it afresh");
    engine_->init();
    engine_->setCmd("uci");
    ask();
}

}  // namespace review
