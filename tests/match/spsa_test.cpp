/*
 * Tests the tuning of numeric parameters by paired trials, with a simple function in place of real
 * games. spsaPair makes two sets of values around the current ones, the games function scores
 * them, and spsaUpdate moves the values by that score. runSpsa repeats this and keeps its progress
 * in a state file, so the later tests compare such files to check resuming, refusal and exact
 * reading.
 */
#include "tools/match/spsa.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/test_files.h"

namespace {

using namespace match;

SpsaState startState(int iterations) {
    SpsaState s;
    s.settings.iterations = iterations;
    // A fixed seed makes runs from this state repeat the same pairs, which the byte for byte
    // comparison of state files relies on.
    s.settings.seed = 5;
    s.settings.rEnd = 0.05;
    s.settings.game = "stub";
    // Each entry is a name, the value, its lowest and highest allowed value, and its step.
    s.params = {{"Margin", 100, 0, 400, 10}, {"Depth", 4, 1, 8, 1}};
    return s;
}

// A stand-in for the games: the side nearer the targets, in steps, wins both games.
struct NearestWins {
    double target[2] = {160, 6};
    int calls = 0, failAt = -1;  // the call that cannot be played, none when -1
    std::optional<double> operator()(const SpsaPair& pair) {
        // The call is counted before it fails, so a pair that could not be played is included in
        // calls.
        if (calls++ == failAt) return std::nullopt;
        double plus = 0, minus = 0;
        const double steps[2] = {10, 1};
        for (int i = 0; i < 2; ++i) {
            // Dividing by the step lets both parameters weigh alike. With plus at 110 and 5 the
            // distance is 5 + 1 = 6, with minus at 90 and 3 it is 7 + 3 = 10, so plus wins and the
            // result is 2.
            plus += std::abs(pair.plus[i] - target[i]) / steps[i];
            minus += std::abs(pair.minus[i] - target[i]) / steps[i];
        }
        return plus < minus ? 2.0 : plus > minus ? -2.0 : 0.0;
    }
};

SpsaGames gamesOf(NearestWins& stub) {
    // The stub is held by reference, so its count and failAt stay under the test's control between
    // runs, and it must outlive the function returned. The second argument is not used.
    return [&stub](const SpsaPair& pair, int) { return stub(pair); };
}

TEST(Spsa, APairMovesEachValueTowardsTheSideThatScored) {
    const SpsaState s = startState(100);
    const SpsaPair pair = spsaPair(s, 0);
    ASSERT_EQ(pair.sign.size(), 2u);
    for (double result : {2.0, 1.0, 0.0, -1.0, -2.0}) {
        SpsaState after = s;
        spsaUpdate(after, pair, 0, result);
        for (size_t i = 0; i < 2; ++i) {
            const double moved = after.params[i].value - s.params[i].value;
            // The result is seen from the plus side, so a value rises when result and sign agree:
            // -2 with a sign of -1 gives 2, and the value goes up towards the minus side that won.
            EXPECT_EQ(moved > 0, result * pair.sign[i] > 0) << result << " " << i;
            EXPECT_EQ(moved == 0, result == 0) << result << " " << i;
            // Plus and minus lie either side of the value, the sign saying which is above.
            EXPECT_EQ(pair.plus[i] > pair.minus[i], pair.sign[i] > 0) << i;
        }
    }
    // A win by two moves twice as far as a win by one, later iterations less far.
    SpsaState one = s, two = s, late = s;
    spsaUpdate(one, pair, 0, 1);
    spsaUpdate(two, pair, 0, 2);
    spsaUpdate(late, pair, 90, 1);
    const double d1 = one.params[0].value - s.params[0].value;
    EXPECT_NEAR(two.params[0].value - s.params[0].value, 2 * d1, 1e-9);
    EXPECT_LT(std::abs(late.params[0].value - s.params[0].value), std::abs(d1));
}

TEST(Spsa, ValuesFindTheTargetsAndStayInTheirRanges) {
    TempDir dir;
    NearestWins stub;
    ASSERT_EQ(runSpsa(startState(600), dir.file("state"), 1, gamesOf(stub)), 0);
    SpsaState end;
    std::string error;
    ASSERT_TRUE(parseSpsaState(slurp(dir.file("state")), end, error)) << error;
    EXPECT_EQ(end.iteration, 600);
    EXPECT_NEAR(end.params[0].value, 160, 10);
    EXPECT_NEAR(end.params[1].value, 6, 1);

    // A target beyond the range holds the value at its bound, and both sides within it.
    NearestWins beyond;
    beyond.target[1] = 20;
    ASSERT_EQ(runSpsa(startState(300), dir.file("beyond"), 1, gamesOf(beyond)), 0);
    ASSERT_TRUE(parseSpsaState(slurp(dir.file("beyond")), end, error)) << error;
    // The bound is compared exactly: the target of 20 keeps pulling upwards, and the value has to
    // stop on 8 itself.
    EXPECT_EQ(end.params[1].value, 8);
    // Iterations count from 0, so 299 is the last of the 300. With the value on its upper bound,
    // the side above it has to be cut back to 8.
    const SpsaPair pair = spsaPair(end, 299);
    EXPECT_LE(std::max(pair.plus[1], pair.minus[1]), 8);
}

TEST(Spsa, AStoppedRunResumesWhereItStood) {
    TempDir dir;
    NearestWins whole;
    ASSERT_EQ(runSpsa(startState(40), dir.file("whole"), 1, gamesOf(whole)), 0);

    NearestWins parts;
    // Calls count from 0, so 15 pairs are played and the sixteenth fails. The run returns 1 and
    // leaves a state at iteration 15.
    parts.failAt = 15;
    EXPECT_EQ(runSpsa(startState(40), dir.file("parts"), 1, gamesOf(parts)), 1);
    SpsaState stopped;
    std::string error;
    ASSERT_TRUE(parseSpsaState(slurp(dir.file("parts")), stopped, error)) << error;
    EXPECT_EQ(stopped.iteration, 15);
    parts.failAt = -1;
    // A fresh start state is passed again, but the file decides where the run goes on. It only has
    // to agree with the file in its settings.
    ASSERT_EQ(runSpsa(startState(40), dir.file("parts"), 1, gamesOf(parts)), 0);
    EXPECT_EQ(slurp(dir.file("parts")), slurp(dir.file("whole")));
    // That is 15 played, 1 failed and 25 after the resume.
    EXPECT_EQ(parts.calls, 41);  // the pair that failed is played again
}

TEST(Spsa, AStateOfOtherSettingsOrUnreadableIsRefusedAndKept) {
    TempDir dir;
    NearestWins stub;
    ASSERT_EQ(runSpsa(startState(10), dir.file("state"), 1, gamesOf(stub)), 0);
    const std::string kept = slurp(dir.file("state"));
    SpsaState other = startState(10);
    other.settings.game = "other games";
    // 2 means the state file was refused, as against 1 for a run that stopped because a pair could
    // not be played.
    EXPECT_EQ(runSpsa(other, dir.file("state"), 1, gamesOf(stub)), 2);
    other = startState(10);
    // A parameter's range belongs to the settings as well, so widening it from 8 to 9 is enough
    // for a refusal.
    other.params[1].max = 9;
    EXPECT_EQ(runSpsa(other, dir.file("state"), 1, gamesOf(stub)), 2);
    EXPECT_EQ(slurp(dir.file("state")), kept);

    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"another file", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"},
        {"no values", "spsa 1\niterations 10\niteration 0\n"},
        {"a value out of its range", "spsa 1\niterations 10\niteration 0\nparam A 9 0 8 1\n"},
        {"a step of zero", "spsa 1\niterations 10\niteration 0\nparam A 4 0 8 0\n"},
        {"a word too many", "spsa 1\niterations 10 x\niteration 0\nparam A 4 0 8 1\n"},
        {"an unknown key", "spsa 1\niterations 10\niteration 0\nparam A 4 0 8 1\nspeed 3\n"},
        {"a negative iteration", "spsa 1\niterations 10\niteration -1\nparam A 4 0 8 1\n"},
        {"not a number", "spsa 1\niterations 10\niteration 0\nparam A nan 0 8 1\n"},
    };
    for (const Case& c : cases) {
        SpsaState s;
        std::string error;
        EXPECT_FALSE(parseSpsaState(c.text, s, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        dir.write("bad", c.text);
        // An unreadable file is not taken for a fresh start, not even an empty one. It is refused
        // and kept, so a run cannot overwrite a file that is not its own.
        EXPECT_EQ(runSpsa(startState(10), dir.file("bad"), 1, gamesOf(stub)), 2) << c.what;
        EXPECT_EQ(slurp(dir.file("bad")), c.text) << c.what;
    }
}

TEST(Spsa, TheStateReadsBackExactly) {
    SpsaState s = startState(50);
    s.iteration = 17;
    // More digits than a double can hold, so the text must be written with enough of them to give
    // back the very same value. The check on it below is exact for that reason.
    s.params[0].value = 123.456789012345678;
    SpsaState back;
    std::string error;
    ASSERT_TRUE(parseSpsaState(spsaStateText(s), back, error)) << error;
    EXPECT_EQ(spsaStateText(back), spsaStateText(s));
    EXPECT_EQ(back.params[0].value, s.params[0].value);
}

}  // namespace
