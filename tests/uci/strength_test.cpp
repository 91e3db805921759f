// Limited strength: the options, the levels of the ratings, and a limited engine's answers.
#include "uci/strength.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "engine_harness.h"
#include "uci/params.h"

namespace {

using eng::Strength;

// A limited engine without the command loop, its random choices seeded.
struct LimitedSearch {
    // Members are built in the order they are declared, so tt and signals must stay above
    // searcher, whose constructor takes both.
    eng::TranspositionTable tt{16};
    eng::SearchSignals signals;
    eng::Searcher searcher{tt, signals};
    Strength strength;

    LimitedSearch() {
        searcher.clearHistory();
        searcher.setParams(eng::LEVEL_PARAMS);
    }
    // depth caps the search as "go depth" does; the default keeps the top ratings, which
    // otherwise search on to their node budget, quick.
    eng::SearchResult play(const std::string& fen, int elo, uint64_t seed, int depth = 6) {
        eng::Position pos;
        // EXPECT and not ASSERT, because ASSERT's bare return does not compile in a function that
        // returns a value; after a bad FEN the search still runs, with the failure recorded.
        EXPECT_TRUE(pos.setFen(fen)) << fen;
        strength.limited = true;
        strength.elo = elo;
        // Reseeding on each call ties the random choices to the seed argument and not to the calls
        // made before.
        strength.seed(seed);
        eng::Limits limits;
        limits.depth = depth;
        return strength.search(
            searcher, pos, limits, signals, [](const std::string&) {}, eng::Searcher::Clock::now());
    }
};

// Mate needs both halves of the last test: no legal reply without a check would be stalemate. The
// move is made as given, so callers pass one that is legal in the position; a FEN that does not
// parse counts as no mate.
bool mates(const std::string& fen, eng::Move m) {
    eng::Position pos;
    if (!pos.setFen(fen)) return false;
    pos.makeMove(m);
    eng::MoveList replies;
    eng::generateLegal<eng::GEN_ALL>(pos, replies);
    return pos.inCheck() && replies.size == 0;
}

// Each matching line overwrites the one before, so the last depth's count remains, or nothing if
// no line matches. In "info depth 10 nodes 5321 nps 9" p is 13, the number starts at 13 + 7 = 20
// and the next space is at 24, which leaves 24 - 13 - 7 = 4 digits. A number that ends its line
// works too, since substr cuts the oversized length.
std::string nodesOfLastInfo(const std::vector<std::string>& out) {
    std::string nodes;
    for (const auto& l : out) {
        auto p = l.find(" nodes ");
        if (l.rfind("info depth", 0) == 0 && p != std::string::npos)
            nodes = l.substr(p + 7, l.find(' ', p + 7) - p - 7);
    }
    return nodes;
}

TEST(Strength, OptionsAreDeclared) {
    EngineHarness h;
    h.send("uci");
    auto out = h.output();
    auto has = [&](const std::string& line) {
        return std::find(out.begin(), out.end(), line) != out.end();
    };
    EXPECT_TRUE(has("option name UCI_LimitStrength type check default false"));
    EXPECT_TRUE(has("option name UCI_Elo type spin default 1500 min 600 max 2400"));
    EXPECT_EQ(out.back(), "uciok");
}

// Without UCI_LimitStrength the search is the full one, node for node.
TEST(Strength, FullStrengthIsUntouchedUnlessLimited) {
    // Three ways to stay unlimited: a rating set while the switch is off, the switch turned on and
    // off again, and the switch set to off outright.
    const char* const setups[][2] = {
        {"setoption name UCI_Elo value 600", ""},
        {"setoption name UCI_LimitStrength value true",
         "setoption name UCI_LimitStrength value false"},
        {"setoption name UCI_LimitStrength value false", ""},
    };
    // Each run has its own harness, so no run inherits options or search state from another. The
    // node count is compared along with the best move because a changed search can still settle on
    // the same move; a fixed depth, not a time, keeps that count repeatable.
    auto search = [](const char* a, const char* b) {
        EngineHarness h;
        if (*a) h.send(a);
        if (*b) h.send(b);
        h.send("position startpos moves e2e4 c7c5 g1f3");
        h.send("go depth 10");
        std::string best;
        EXPECT_TRUE(h.waitFor("bestmove", 30000, &best));
        return best + " nodes " + nodesOfLastInfo(h.output());
    };
    const std::string full = search("", "");
    for (const auto& s : setups) EXPECT_EQ(search(s[0], s[1]), full) << s[0] << " " << s[1];
}

// Comparing each step of 25 with the one before is enough to order the whole range. A falling
// temperature means less random choice as the rating rises, and it must stay above 0 because score
// differences are weighed relative to it.
TEST(Strength, LevelsGrowWithTheRating) {
    eng::StrengthLevel prev = Strength::level(Strength::MIN_ELO);
    for (int elo = Strength::MIN_ELO + 25; elo <= Strength::MAX_ELO; elo += 25) {
        eng::StrengthLevel l = Strength::level(elo);
        EXPECT_GE(l.depth, prev.depth) << elo;
        EXPECT_GE(l.tacticsDepth, prev.tacticsDepth) << elo;
        EXPECT_GE(l.tacticsDepth, l.depth) << elo;
        EXPECT_GE(l.nodes, prev.nodes) << elo;
        EXPECT_GE(l.moveNodes, prev.moveNodes) << elo;
        EXPECT_GE(l.moveNodes, l.nodes) << elo;
        EXPECT_LE(l.temperature, prev.temperature) << elo;
        EXPECT_GE(l.depth, 1) << elo;
        EXPECT_GE(l.candidates, 1) << elo;
        EXPECT_GT(l.temperature, 0) << elo;
        prev = l;
    }
    // Ratings outside the range play as its ends.
    EXPECT_EQ(Strength::level(100).nodes, Strength::level(Strength::MIN_ELO).nodes);
    EXPECT_EQ(Strength::level(3000).nodes, Strength::level(Strength::MAX_ELO).nodes);
}

// Up to 1800 the levels play as they were rated, each candidate on its own budget alone.
TEST(Strength, AMoveBudgetBindsOnlyFrom2000) {
    // If the move's budget covers every candidate spending its own in full, it can never cut one
    // short.
    for (int elo = Strength::MIN_ELO; elo <= 1800; elo += 25) {
        const eng::StrengthLevel l = Strength::level(elo);
        EXPECT_GE(l.moveNodes, l.nodes * uint64_t(l.candidates)) << elo;
    }
    const eng::StrengthLevel l = Strength::level(2000);
    EXPECT_LT(l.moveNodes, l.nodes * uint64_t(l.candidates));
}

// A position where 2000's four candidates, each on its own budget, took 446 000 nodes.
TEST(Strength, TheCandidatesShareTheMovesBudget) {
    LimitedSearch s;
    const eng::StrengthLevel l = Strength::level(2000);
    // Depth 15 replaces the default cap of 6, to leave room for the node budget to end the search.
    const eng::SearchResult r = s.play(
        "r4rk1/1b1q1ppp/pb1p1nn1/1pp1p3/1PP1P3/P2PNN1P/B2B1PP1/2RQR1K1 w - - 0 1", 2000, 1, 15);
    // A search looks at its budget every 1024 nodes.
    EXPECT_LE(r.nodes, l.moveNodes + 1024 * uint64_t(l.candidates));
}

TEST(Strength, TacticsOnBoardAreChecksAndCapturesThatHoldMaterial) {
    // The flag is the expected answer for the side to move. Being in check counts, being able to
    // give check does not: in the third position White has Qh5+, yet the answer is false.
    const std::pair<const char*, bool> cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", true},  // exd5
        // The only capture, Qxd5, loses the queen to ...Qxd5.
        {"3qk3/8/8/3p4/8/8/8/3QK3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/R3K2r w - - 0 1", true},  // in check
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", true},   // a promotion
    };
    for (const auto& [fen, tactics] : cases) {
        eng::Position pos;
        ASSERT_TRUE(pos.setFen(fen)) << fen;
        EXPECT_EQ(Strength::tacticsOnBoard(pos), tactics) << fen;
    }
}

TEST(Strength, ReadsFurtherWithTacticsOnBoard) {
    const eng::StrengthLevel l = Strength::level(1000);
    // With equal depths the two searches below could not be told apart.
    ASSERT_LT(l.depth, l.tacticsDepth);
    LimitedSearch s;
    EXPECT_EQ(s.play("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1000, 1, 20).depth,
              l.depth);
    EXPECT_GT(
        s.play("rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", 1000, 1, 20).depth,
        l.depth);
}

// The candidates' shares lie end to end in list order, and the draw, from 0 up to 1, picks the one
// it lands in. For scores 0 and -100 at temperature 100 the weights are 1 and 0.368, so the first
// share ends at 1 / 1.368 = 0.731: a draw of 0.72 gives index 0 and 0.74 gives index 1.
TEST(Strength, PickFollowsTheSoftmax) {
    struct Case {
        std::vector<int> scores;
        double temperature, random;
        int expected;
    };
    const Case cases[] = {
        {{50}, 100, 0.999, 0},
        // Equal scores split the draw evenly.
        {{0, 0}, 10, 0.49, 0},
        {{0, 0}, 10, 0.51, 1},
        {{0, 0, 0, 0}, 10, 0.80, 3},
        // One temperature below the best: weight 1/e, so a share of 0.269.
        {{0, -100}, 100, 0.72, 0},
        {{0, -100}, 100, 0.74, 1},
        // Far below the best: never, whatever the draw.
        {{300, -600}, 50, 0.999999, 0},
        {{32000, 200, 150}, 300, 0.999999, 0},
        // A later search that scores higher than the first is weighed from the highest.
        {{10, 40}, 1, 0.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Strength::pick(c.scores, c.temperature, c.random), c.expected)
            << "scores[0] " << c.scores[0] << " random " << c.random;
}

TEST(Strength, MateInOneIsFoundFrom1200Up) {
    const char* const fens[] = {
        "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",                                // back rank
        "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 4 4",  // on f7
        "7k/8/5K2/8/8/8/8/6Q1 w - - 0 1",                                      // queen and king
        "3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1",                               // for black
    };
    for (int elo : {1200, 1500, 2000, 2400})
        for (const char* fen : fens)
            for (uint64_t seed = 1; seed <= 4; ++seed) {
                // A new LimitedSearch for each seed keeps the table and history of one run from
                // helping the next.
                LimitedSearch s;
                eng::SearchResult r = s.play(fen, elo, seed);
                EXPECT_TRUE(mates(fen, r.best))
                    << fen << " at " << elo << " seed " << seed << ": " << eng::moveToUci(r.best);
            }
}

// The softmax strays among moves the search sees as close; what it sees clearly, it takes.
TEST(Strength, AFreeQueenIsTakenFrom1200Up) {
    // The bishop on c1 sees the queen on g5 through the empty d2, e3 and f4, and Black has no way
    // to recapture.
    const char* fen = "rnb1kbnr/pppp1ppp/8/4p1q1/3PP3/8/PPP2PPP/RNBQKBNR w KQkq - 1 3";
    for (int elo : {1200, 1600, 2400})
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            LimitedSearch s;
            EXPECT_EQ(eng::moveToUci(s.play(fen, elo, seed).best), "c1g5")
                << elo << " seed " << seed;
        }
}

TEST(Strength, EveryRatingPlaysLegalMovesWithLegalPonderMoves) {
    for (int elo : {600, 1000, 1400, 1800, 2400})
        for (int i = 0; i < eng::BENCH_COUNT; i += 3) {
            LimitedSearch s;
            const std::string fen = eng::BENCH_FENS[i];
            // The seed changes with both rating and position, so the runs do not share one series
            // of random choices.
            eng::SearchResult r = s.play(fen, elo, uint64_t(elo + i));
            eng::Position pos;
            ASSERT_TRUE(pos.setFen(fen)) << fen;
            eng::MoveList legal;
            eng::generateLegal<eng::GEN_ALL>(pos, legal);
            // This has to stop the test on failure: the ponder move is checked on the board after
            // r.best, which means nothing if that move is illegal.
            ASSERT_TRUE(legal.contains(r.best)) << fen << " at " << elo;
            pos.makeMove(r.best);
            eng::MoveList replies;
            eng::generateLegal<eng::GEN_ALL>(pos, replies);
            // A ponder move may be missing only when the best move ends the game and leaves no
            // reply.
            EXPECT_TRUE(replies.contains(r.ponder) || (replies.size == 0 && !r.ponder))
                << fen << " at " << elo;
        }
}

TEST(Strength, GoDepthIsAnUpperBound) {
    LimitedSearch s;
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R1BQ1RK1 w - - 0 8";
    // Here the caller's depth is the lower limit and binds; in the next check the level's own
    // depth is, even at its larger, tactical value.
    EXPECT_EQ(s.play(fen, Strength::MAX_ELO, 1, 2).depth, 2);
    EXPECT_LE(s.play(fen, Strength::MIN_ELO, 1, 20).depth,
              Strength::level(Strength::MIN_ELO).tacticsDepth);
}

// What the app sends, to a limited engine.
class LimitedEngine : public ::testing::Test {
  protected:
    // Runs before each test on a fresh fixture, so every test has its own engine, limited before
    // its first position.
    void SetUp() override {
        h.send("setoption name UCI_LimitStrength value true");
        h.send("setoption name UCI_Elo value 2400");
    }
    EngineHarness h;
};

TEST_F(LimitedEngine, GoDepthAnswersAfterThatDepth) {
    h.send("position startpos moves e2e4 e7e5");
    h.send("go depth 3");
    std::string line;
    ASSERT_TRUE(h.waitFor("bestmove", 20000, &line));
    // The answer has already arrived, so these two checks need no waiting time.
    EXPECT_FALSE(h.waitFor("info depth 4", 0));
    EXPECT_TRUE(h.waitFor("info depth 3", 0));
    EXPECT_NE(line.find(" ponder "), std::string::npos) << line;
}

TEST_F(LimitedEngine, StopAnswersAnInfiniteSearch) {
    h.send("position startpos moves d2d4 g8f6 c2c4 e7e6");
    h.send("go infinite");
    // Lets the search get under way, so that stop interrupts a running one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    h.send("stop");
    std::string line;
    ASSERT_TRUE(h.waitFor("bestmove", 2000, &line));
    EXPECT_EQ(line.find("(none)"), std::string::npos) << line;
}

TEST_F(LimitedEngine, PonderAnswersOnlyAfterPonderhitOrStop) {
    h.send("position startpos moves e2e4 e7e5 g1f3");
    h.send("go ponder");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(h.waitFor("bestmove", 0)) << "a ponder search answers only after ponderhit";
    h.send("ponderhit");
    ASSERT_TRUE(h.waitFor("bestmove", 20000));

    // Without this the first search's bestmove could satisfy the wait below.
    h.clear();
    h.send("position startpos moves e2e4 e7e5 g1f3 b8c6");
    h.send("go ponder");
    // Sent with no pause after "go ponder": even a search stopped this early must answer with a
    // real move.
    h.send("stop");
    std::string line;
    ASSERT_TRUE(h.waitFor("bestmove", 2000, &line));
    EXPECT_EQ(line.find("(none)"), std::string::npos) << line;
}

}  // namespace
