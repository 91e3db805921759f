/*
 * Checks how text collected from the engine is read, at moments when it may be cut off, stale or
 * finished. Every input is a plain string, so no engine runs here. scanReply is tested on a
 * printout combined with a bestmove line, where their order and the ponder hit flag decide whether
 * the answer counts. scanPrintout is tested on the printout alone, whose checkers and legal moves
 * tell mate from stalemate.
 */
#include "game/engine_reply.h"

#include <gtest/gtest.h>

using namespace game;

namespace {
// Ends in a newline, so whatever a case appends starts a line of its own. It has legal moves and
// no checkers.
const std::string kPrintout = "\n +---+\nFen: x\nKey: 0123\nCheckers:\nLegal moves: e2e4 d2d4\n";
}

TEST(EngineReply, ScanOfCollectedText) {
    struct Case {
        const char* name;
        std::string text;
        bool ponderHit;
        bool complete;
        bool stalemate;
        const char* move;
        const char* ponder;
    } cases[] = {
        {"normal", kPrintout + "info depth 1\nbestmove e7e5 ponder g1f3\n", false, true, false,
         "e7e5", "g1f3"},
        {"split inside bestmove", kPrintout + "info depth 1\nbestm", false, false, false, "", ""},
        {"line not finished", kPrintout + "bestmove e7e5 ponder g1f3", false, false, false, "", ""},
        {"crlf", "Checkers:\r\nLegal moves: a1a2\r\nbestmove e7e5 ponder g1f3\r\n", false, true,
         false, "e7e5", "g1f3"},
        {"promotion reply", kPrintout + "bestmove a2a1q ponder b7b8q\n", false, true, false,
         "a2a1q", "b7b8q"},
        // A stopped ponder search's answer, then the new printout: not taken.
        {"stale answer first", "bestmove e7e5 ponder g1f3\n" + kPrintout, false, false, false, "",
         ""},
        // After a ponder hit the printout follows the answer.
        {"ponder hit", "bestmove e7e5 ponder g1f3\n" + kPrintout, true, true, false, "e7e5",
         "g1f3"},
        {"stalemate", "Checkers:\nLegal moves: \nbestmove (none) ponder (none)\n", false, true,
         true, "(none)", "(none"},
        {"mate", "Checkers: e2\nLegal moves: \nbestmove (none) ponder (none)\n", false, true, false,
         "(none)", "(none"},
        {"no printout", "bestmove e7e5 ponder g1f3\n", false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineReply r = scanReply(c.text, c.ponderHit);
        EXPECT_EQ(r.complete, c.complete);
        // The other fields are compared for a complete reply only; a caller has to look at
        // complete first.
        if (!c.complete) continue;
        EXPECT_EQ(r.stalemate, c.stalemate);
        EXPECT_EQ(r.move, c.move);
        EXPECT_EQ(r.ponder, c.ponder);
    }
}

TEST(EngineReply, PrintoutAlone) {
    EXPECT_FALSE(scanPrintout("Checkers:\nLegal mo").complete);
    // A move is readable here, but without the newline the list could still go on, so the printout
    // does not count as finished.
    EXPECT_FALSE(scanPrintout("Checkers:\nLegal moves: e2e4").complete);
    Printout moves = scanPrintout(kPrintout);
    EXPECT_TRUE(moves.complete && moves.hasLegalMoves && !moves.stalemate);
    Printout mate = scanPrintout("Checkers: e2\nLegal moves: \n");
    // No legal moves with a checker on e2 is mate, so stalemate stays false. The next case has an
    // empty checkers line and is stalemate.
    EXPECT_TRUE(mate.complete && !mate.hasLegalMoves && !mate.stalemate);
    Printout stalemate = scanPrintout("Checkers:\r\nLegal moves: \r\n");
    EXPECT_TRUE(stalemate.complete && !stalemate.hasLegalMoves && stalemate.stalemate);
}
