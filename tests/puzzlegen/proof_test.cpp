// The proof a puzzle must pass to be accepted or kept: mates by the exact search, with no
// engine, and the prune command that rewrites a progress folder by it.
#include "tools/puzzlegen/proof.h"

#include <gtest/gtest.h>

#include <csignal>

#include "tests/fixtures/test_files.h"
#include "tools/puzzlegen/prune.h"

namespace {

using namespace puzzlegen;

const char* const kNoEngine = "/nonexistent/engine";

// The program ignores SIGPIPE, so that writing to an engine that died fails instead.
const bool kPipeSignalIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
const char* const kMateIn2 = "8/8/8/2Q4p/5K1k/8/8/6q1 w - - 0 68";
// A rook and two pawns up: won before its mate in 2.
const char* const kWonMateIn2 = "8/k2K4/8/1R6/PP6/8/8/8 w - - 1 63";
const char* const kTwoKeys = "3r2k1/5ppp/8/1Q6/8/8/8/4R1K1 w - - 0 1";
const char* const kBackRank = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
const char* const kMateIn3 = "3k4/7P/8/4K3/6B1/8/8/8 w - - 35 130";
const char* const kFreeQueen = "4k3/8/8/8/8/8/q7/R3K3 w - - 0 1";

struct MateCase {
    const char* name;
    Puzzle puzzle;
    bool holds;
};

const MateCase kMates[] = {
    {"a unique mate in 2", {2, 0, kMateIn2, "c5g1 h4h3 g1h1", 2, 5}, true},
    {"a mate in 2 already won", {2, 0, kWonMateIn2, "d7c7 a7a8 b5a5", 2, 5}, false},
    {"a unique mate in 3", {3, 0, kMateIn3, "e5d6 d8e8 h7h8q e8f7 g4h5", 3, 9}, true},
    {"two keys mate in 2", {2, 0, kTwoKeys, "e1e8 d8e8 b5e8", 2, 5}, false},
    {"a mate in 3 that is a mate in 2",
     {3, 0, kWonMateIn2, "d7d6 a7a8 d6c7 a8a7 b5a5", 3, 9},
     false},
    {"not the key", {1, 0, kBackRank, "a1a7", 1, 1}, false},
    {"no mate at all", {2, 0, "k7/8/8/8/8/8/1Q6/7K w - - 0 1", "b2b6", 2, 1}, false},
    {"an illegal first move", {1, 0, kBackRank, "a1h8", 1, 1}, false},
};

TEST(Proof, ShortMatesAreJudgedByTheExactSearchWithoutAnEngine) {
    for (const MateCase& c : kMates) {
        match::EngineProcess engine;
        Judgement j = judgePuzzle(engine, kNoEngine, c.puzzle, {1000000, true});
        EXPECT_EQ(j.holds, c.holds) << c.name << ": " << j.why;
        EXPECT_FALSE(j.engineFailed) << c.name;
        EXPECT_FALSE(engine.alive()) << c.name;
    }
}

// Refused by the rules before any engine search.
TEST(Proof, APlainRecaptureIsNoPuzzle) {
    match::EngineProcess engine;
    Judgement j =
        judgePuzzle(engine, kNoEngine, {24, 0, "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0, 5},
                    {1000, true});
    EXPECT_FALSE(j.holds);
    EXPECT_FALSE(j.engineFailed);
    EXPECT_EQ(j.why, "a plain recapture");
}

TEST(Proof, ATacticNeedsTheEngineAndAFailedOneDecidesNothing) {
    match::EngineProcess engine;
    Judgement j = judgePuzzle(engine, kNoEngine, {4, 0, kFreeQueen, "a1a2", 0, 5}, {1000, true});
    EXPECT_TRUE(j.engineFailed);
    EXPECT_FALSE(j.holds);
}

// Puzzles placed by theme rules since made stricter: dropped before any search.
TEST(Proof, ALineThatDoesNotShowWhatItsSetPromisesFails) {
    const Puzzle kCases[] = {
        // The knight's discovered check leaves the pawn no time to take it: no sacrifice.
        {13, 0, "1R2N2k/4pp2/6p1/p5Pp/7P/1P6/8/6K1 w - - 6 48", "e8f6 h8g7 b8g8", 2, 3},
        // A free rook taken, then a fork: a hanging piece, not a fork.
        {21, 0, "q3k3/p7/7r/3N4/8/8/8/K6R w - - 0 1", "h1h6 a7a6 d5c7 e8d7 c7a8", 0, 3},
        // A quiet rook move wins nothing.
        {4, 0, kBackRank, "a1a2", 0, 5},
    };
    for (const Puzzle& p : kCases) {
        match::EngineProcess engine;
        Judgement j = judgePuzzle(engine, kNoEngine, p, {1000, true});
        EXPECT_FALSE(j.holds) << p.fen;
        EXPECT_FALSE(j.engineFailed) << p.fen << ": " << j.why;
    }
    // The same mate in 2 shows what its length's set promises, but the solver is won before it.
    match::EngineProcess engine;
    Judgement won =
        judgePuzzle(engine, kNoEngine,
                    {2, 0, "1R2N2k/4pp2/6p1/p5Pp/7P/1P6/8/6K1 w - - 6 48", "e8f6 h8g7 b8g8", 2, 3},
                    {1000, true});
    EXPECT_FALSE(won.holds);
    EXPECT_EQ(won.why, "already won: 620 ahead before the key");
}

// A long mate's key is proven exactly; that no other first move mates as soon is the
// engine's, searched among those moves alone so that its whole budget goes to them.
TEST(Proof, ALongMateFailsWhenAnotherFirstMoveMatesAsSoon) {
    const Puzzle longMate{15,
                          0,
                          "8/8/8/8/8/1K6/2pk4/8 b - - 12 119",
                          "c2c1q b3b4 c1c6 b4a5 c6b7 a5a4 d2c3 a4a5 c3c4 a5a4 b7b4",
                          6,
                          9};
    const struct {
        const char* score;
        bool holds;
    } kAnswers[] = {{"mate 6", false}, {"mate 5", false}, {"mate 7", true}, {"cp 400", true}};
    for (const auto& a : kAnswers) {
        TempDir temp;
        const std::string echo = temp.file("sent");
        setenv("FAKE_ENGINE_ECHO", echo.c_str(), 1);
        setenv("FAKE_ENGINE_SCRIPT",
               ("read\nsay uciok\\n\nread\nread\nread\nread\nsay readyok\\n\nread\nread\n"
                "say readyok\\n\nread\nread\nsay info depth 30 multipv 1 score " +
                std::string(a.score) + " pv d2d3\\nbestmove d2d3\\n\n")
                   .c_str(),
               1);
        match::EngineProcess engine;
        Judgement j = judgePuzzle(engine, FAKE_ENGINE, longMate, {1000000, true});
        engine.stop();
        EXPECT_EQ(j.holds, a.holds) << a.score << ": " << j.why;
        EXPECT_FALSE(j.engineFailed) << a.score;
        const std::string sent = slurp(echo);
        const size_t go = sent.find("go nodes 8000000 searchmoves ");
        ASSERT_NE(go, std::string::npos) << sent;
        const std::string searched = sent.substr(go, sent.find('\n', go) - go);
        EXPECT_EQ(searched.find("c2c1q"), std::string::npos) << searched;
        EXPECT_NE(searched.find("d2d3"), std::string::npos) << searched;
    }
    unsetenv("FAKE_ENGINE_SCRIPT");
    unsetenv("FAKE_ENGINE_ECHO");
}

class PruneTest : public ::testing::Test {
  protected:
    void commit(const std::vector<Puzzle>& puzzles) {
        Progress p(dir);
        std::string error;
        ASSERT_TRUE(p.open(Settings{}, error, OpenFor::Run)) << error;
        State s;
        s.games = 10;
        ASSERT_TRUE(p.commit(puzzles, s));
    }
    int prune() { return prunePuzzles({dir, kNoEngine, 2}); }

    TempDir temp;
    const std::string dir = temp.file("progress");
};

TEST_F(PruneTest, DropsWhatFailsAndKeepsTheRestInOrder) {
    const Puzzle good{2, 1, kMateIn2, "c5g1 h4h3 g1h1", 2, 5};
    const Puzzle twoKeys{2, 2, kTwoKeys, "e1e8 d8e8 b5e8", 2, 5};
    // The lone-king endings are judged by their table: two queen moves mate here.
    const Puzzle twoQueenMates{17, 3, "k7/8/1K6/8/6Q1/8/8/8 w - - 0 1", "g4c8", 1, 0};
    const Puzzle three{3, 4, kMateIn3, "e5d6 d8e8 h7h8q e8f7 g4h5", 3, 9};
    commit({good, twoKeys, twoQueenMates, three});
    const std::string state = slurp(dir + "/state.txt");
    ASSERT_EQ(prune(), 0);
    EXPECT_EQ(slurp(dir + "/puzzles.txt"), formatPuzzle(good) + "\n" + formatPuzzle(three) + "\n");
    EXPECT_EQ(slurp(dir + "/state.txt"), state);
    // A second pass finds nothing more to drop.
    ASSERT_EQ(prune(), 0);
    EXPECT_EQ(slurp(dir + "/puzzles.txt"), formatPuzzle(good) + "\n" + formatPuzzle(three) + "\n");
}

TEST_F(PruneTest, RulesOnlyDropsWhatTheRulesRefuseAndKeepsWhatNeedsTheEngine) {
    const Puzzle good{2, 1, kMateIn2, "c5g1 h4h3 g1h1", 2, 5};
    const Puzzle noSacrifice{
        13, 2, "1R2N2k/4pp2/6p1/p5Pp/7P/1P6/8/6K1 w - - 6 48", "e8f6 h8g7 b8g8", 2, 3};
    const Puzzle tactic{4, 3, kFreeQueen, "a1a2", 0, 5};
    commit({good, noSacrifice, tactic});
    ASSERT_EQ(prunePuzzles({dir, kNoEngine, 2, true}), 0);
    EXPECT_EQ(slurp(dir + "/puzzles.txt"), formatPuzzle(good) + "\n" + formatPuzzle(tactic) + "\n");
}

TEST_F(PruneTest, WritesNothingWhenTheEngineFails) {
    commit({{2, 1, kMateIn2, "c5g1 h4h3 g1h1", 2, 5},
            {2, 2, kTwoKeys, "e1e8 d8e8 b5e8", 2, 5},
            {4, 3, kFreeQueen, "a1a2", 0, 5}});
    const std::string before = slurp(dir + "/puzzles.txt");
    EXPECT_EQ(prune(), 1);
    EXPECT_EQ(slurp(dir + "/puzzles.txt"), before);
}

}  // namespace
