/*
 * Turns the text dialogue with a UCI engine into an Analysis. A search sends the position and a
 * node limit, then feeds each line before "bestmove" to an AnalysisReader, where newer lines
 * replace older ones, so the last exact lines win. The engine must first have gone through
 * startAnalyser, whose MultiPV setting makes it report the second line.
 */
#include "tools/puzzlegen/analysis.h"

#include <sstream>

namespace puzzlegen {

namespace {

// A search gets this long per million nodes before the engine counts as hung.
constexpr int kMsPerMillionNodes = 20000;
constexpr int kMinTimeoutMs = 5000;
constexpr int kEngineStartMs = 10000;

}  // namespace

void AnalysisReader::read(const std::string& infoLine) {
    std::istringstream in(infoLine);
    std::string word;
    if (!(in >> word) || word != "info") return;
    PvLine line;
    int multipv = 1;
    bool scored = false;
    while (in >> word) {
        if (word == "depth") {
            in >> line.depth;
        } else if (word == "multipv") {
            in >> multipv;
        } else if (word == "score") {
            std::string kind;
            in >> kind;
            if (kind == "cp")
                in >> line.cp;
            else if (kind == "mate")
                in >> line.mate;
            scored = true;
        } else if (word == "lowerbound" || word == "upperbound") {
            // Dropping the whole line keeps the last exact score and its moves in place.
            return;
        } else if (word == "pv") {
            // The moves run to the end of the line, so this takes every remaining word.
            for (std::string m; in >> m;) line.pv.push_back(m);
        }
    }
    if (!scored || line.pv.empty()) return;
    if (multipv == 2) {
        analysis.second = line;
        return;
    }
    if (multipv != 1) return;
    // A change of first move restarts the count: e2e4 up to depth 5, then d2d4 from depth 6 on,
    // gives 6. The first line read counts as a change, since lastFirst starts empty.
    if (line.pv[0] != lastFirst) analysis.stableDepth = line.depth;
    lastFirst = line.pv[0];
    analysis.best = line;
}

bool analyse(match::EngineProcess& engine, const std::string& fen, int64_t nodes, Analysis& out,
             const std::string& searchMoves) {
    engine.send("position fen " + fen);
    engine.send("go nodes " + std::to_string(nodes) +
                (searchMoves.empty() ? "" : " searchmoves " + searchMoves));
    AnalysisReader reader;
    // One million nodes give 5000 + 20000 = 25000 ms. Each readLine call gets this whole allowance
    // anew.
    int timeout = kMinTimeoutMs + int(nodes * kMsPerMillionNodes / 1000000);
    for (std::string line;;) {
        if (!engine.readLine(line, timeout)) return false;
        if (line.rfind("bestmove", 0) == 0) break;
        reader.read(line);
    }
    out = reader.result();
    return out.best.found();
}

bool startAnalyser(match::EngineProcess& engine, const std::string& command) {
    if (!engine.start(command)) return false;
    engine.send("uci");
    if (!engine.waitFor("uciok", kEngineStartMs)) return false;
    engine.send("setoption name Threads value 1");
    engine.send("setoption name Hash value 32");
    engine.send("setoption name MultiPV value 2");
    // The "readyok" answer shows that the engine has taken in the options sent before it.
    engine.send("isready");
    return engine.waitFor("readyok", kEngineStartMs);
}

bool clearHash(match::EngineProcess& engine) {
    engine.send("ucinewgame");
    engine.send("isready");
    return engine.waitFor("readyok", kEngineStartMs);
}

bool prove(match::EngineProcess& engine, const std::string& fen, int64_t nodes, Analysis& out,
           const std::string& searchMoves) {
    return clearHash(engine) && analyse(engine, fen, nodes, out, searchMoves);
}

}  // namespace puzzlegen
