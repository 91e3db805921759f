// A strong engine's verdict on a position: its two best first moves with their scores and
// lines, and from which depth on its choice stayed the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/match/process.h"

namespace puzzlegen {

struct PvLine {
    int depth = 0;
    int cp = 0;
    int mate = 0;  // moves to mate, negative when the side to move is mated; 0 for none
    std::vector<std::string> pv;
    bool found() const { return !pv.empty(); }
    // One scale for both kinds of score: every mate above every centipawn score.
    int value() const { return mate > 0 ? 100000 - mate : mate < 0 ? -100000 - mate : cp; }
};

struct Analysis {
    PvLine best, second;  // second is empty when only one move is legal
    int stableDepth = 0;  // the shallowest depth from which the best first move never changed
};

// Builds an analysis from the engine's "info" lines of one MultiPV search; bound lines and
// lines without a score or a line are ignored.
class AnalysisReader {
  public:
    void read(const std::string& infoLine);
    Analysis result() const { return analysis; }

  private:
    Analysis analysis;
    std::string lastFirst;
};

// Starts the engine and sets it up for analysis: one thread, a small hash, MultiPV 2.
bool startAnalyser(match::EngineProcess& engine, const std::string& command);

// Forgets every earlier search ("ucinewgame"); false when the engine does not answer.
bool clearHash(match::EngineProcess& engine);

// An analysis from a cleared hash, so that it depends on the position alone.
bool prove(match::EngineProcess& engine, const std::string& fen, int64_t nodes, Analysis& out,
           const std::string& searchMoves = "");

// Runs "go nodes N" with MultiPV 2 on fen through an engine that has answered "uci", among
// the first moves of searchMoves only when it names some ("e2e4 d2d4"); false when it does
// not answer.
bool analyse(match::EngineProcess& engine, const std::string& fen, int64_t nodes, Analysis& out,
             const std::string& searchMoves = "");

}  // namespace puzzlegen
