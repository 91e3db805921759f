#pragma once

#include <string>
#include <string_view>

// Reading the engine's answer out of text that arrives in arbitrary pieces: the position
// printout with its "Checkers:" and "Legal moves:" lines, then "bestmove M ponder R".
namespace game {

struct EngineReply {
    bool complete = false;   // both printout lines and a final bestmove line are there
    bool stalemate = false;  // the printout shows no checker and no legal move
    std::string move;        // the best move, "(none)" when there is none
    std::string ponder;      // the expected reply: 4 or 5 characters, "(none" when none
};

// Scans the collected text from its end. It is complete when the last "Checkers:" and
// "Legal moves:" and the last "bestmove" and "ponder" are all there, it ends with a line
// break, and (unless the engine was told "ponderhit", after which the printout follows
// the answer) the last "ponder" lies within 20 characters of the end, so that a stale
// answer ahead of a new printout is not taken.
EngineReply scanReply(std::string_view text, bool ponderHit);

// The printout's verdict alone ("Checkers:" and a finished "Legal moves:" line); for the
// turn that ends without an expected reply.
struct Printout {
    bool complete = false;
    bool stalemate = false;
    bool hasLegalMoves = false;
};
Printout scanPrintout(std::string_view text);

}  // namespace game
