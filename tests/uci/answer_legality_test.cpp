// Every line the engine prints of moves to come is playable: the PVs of its "info" lines and
// the ponder move of its answer, in the positions where a referee saw illegal ones.
#include <gtest/gtest.h>

#include <sstream>

#include "chess/movegen.h"
#include "engine_harness.h"

namespace {

using namespace eng;

// Plays the moves from the position; false, with the reason, at the first one not legal.
bool playable(Position pos, const std::vector<std::string>& moves, std::string* why) {
    for (size_t i = 0; i < moves.size(); ++i) {
        Move m = pos.parseMove(moves[i]);
        if (m == MOVE_NONE) {
            *why =
                "move " + std::to_string(i + 1) + " " + moves[i] + " is not legal in " + pos.fen();
            return false;
        }
        pos.makeMove(m);
    }
    return true;
}

std::vector<std::string> wordsAfter(const std::string& line, const std::string& word) {
    std::istringstream in(line);
    std::vector<std::string> out;
    bool after = false;
    for (std::string tok; in >> tok;) {
        if (after) out.push_back(tok);
        after |= tok == word;
    }
    return out;
}

// Checks every PV and the answer of one finished search of fen.
void expectPlayable(const std::string& fen, const std::vector<std::string>& output,
                    const std::string& name) {
    Position root;
    ASSERT_TRUE(root.setFen(fen)) << fen;
    std::string why;
    for (const auto& line : output) {
        if (line.rfind("info depth", 0) == 0) {
            EXPECT_TRUE(playable(root, wordsAfter(line, "pv"), &why)) << name << ": " << why << "\n"
                                                                      << line;
        } else if (line.rfind("bestmove ", 0) == 0) {
            std::istringstream in(line);
            std::string word, best, ponder;
            in >> word >> best >> word >> ponder;
            ASSERT_TRUE(playable(root, {best}, &why)) << name << ": " << why;
            Position after = root;
            after.makeMove(after.parseMove(best));
            MoveList replies;
            generateLegal<GEN_ALL>(after, replies);
            if (replies.size == 0)
                EXPECT_EQ(ponder, "(none)") << name << ": " << line;
            else
                EXPECT_TRUE(playable(after, {ponder}, &why)) << name << ": " << why << "\n" << line;
        }
    }
}

// The positions where a referee saw illegal ponder moves (the first four), positions of
// self-play where PVs ran past a mate or a ponder move was illegal, and two mates to find.
const char* const REPORTED[] = {
    "8/1P6/2PR4/5pk1/8/1r6/6K1/8 b - - 2 88",
    "8/kpr2N2/4pRpP/2P1P3/4NKP1/5P2/8/7r b - - 2 62",
    "8/5B2/7p/6p1/6P1/1pr2P1K/6P1/6k1 w - - 2 81",
    "8/5K2/1R6/8/2r5/8/6R1/k7 w - - 26 111",
    "1k6/1pr2p2/P4Q1p/3p4/2B2P1P/6PK/8/1R6 b - - 0 47",
    "8/1b4rk/pQ3P2/1p3Pp1/1P4P1/PB1P4/8/6K1 b - - 0 47",
    "8/7p/QP1Bk3/3p4/3K4/8/8/8 w - - 1 77",
    "8/8/5b2/6pk/8/2r2P1P/1p4K1/6B1 b - - 1 74",
    "8/8/5b2/6pk/8/5P1P/1pr2BK1/8 b - - 3 75",
    "8/8/8/1p3P2/1Q6/4P3/P1k2K2/8 w - - 3 58",
    "8/8/8/1p3P2/1Q6/4P3/Pk3K2/8 b - - 2 57",
    "8/8/8/6b1/3R4/5pkp/6r1/5K2 w - - 6 81",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
};

// One search of fen, its PVs and answer checked.
void searchAndCheck(EngineHarness& h, const std::string& fen, const std::string& go) {
    h.clear();
    h.send("position fen " + fen);
    h.send(go);
    ASSERT_TRUE(h.waitFor("bestmove", 60000)) << fen << ", " << go;
    expectPlayable(fen, h.output(), fen + ", " + go);
}

// Searches of growing depth, each on the hash the one before left behind, as in a game.
TEST(AnswerLegality, PvsAndPonderMovesOfSearchesToEachDepthArePlayable) {
    for (const char* fen : REPORTED) {
        EngineHarness h;
        for (int depth = 1; depth <= 16; ++depth)
            searchAndCheck(h, fen, "go depth " + std::to_string(depth));
    }
}

// A node limit ends a search anywhere in an iteration, as the clock does in a game, but
// always at the same place.
TEST(AnswerLegality, PvsAndPonderMovesOfSearchesCutAtANodeLimitArePlayable) {
    for (const char* fen : REPORTED) {
        EngineHarness h;
        for (int nodes = 2000; nodes <= 60000; nodes += 2000)
            searchAndCheck(h, fen, "go nodes " + std::to_string(nodes));
    }
}

TEST(AnswerLegality, APonderSearchStoppedEarlyStillAnswersAPlayableReply) {
    for (const char* fen : REPORTED) {
        for (int ms : {0, 5, 40}) {
            EngineHarness h;
            h.send(std::string("position fen ") + fen);
            h.send("go ponder");
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            h.send("stop");
            ASSERT_TRUE(h.waitFor("bestmove", 2000)) << fen;
            expectPlayable(fen, h.output(),
                           std::string(fen) + " stopped after " + std::to_string(ms) + " ms");
        }
    }
}

}  // namespace
