// The deeper check judges the basic endgame mates by the endgame table alone: every one of
// them, with no engine, naming the puzzles that fail and why.
#include "tools/puzzlegen/verify.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/fixtures/test_files.h"
#include "tools/puzzlegen/endgame_puzzles.h"

namespace {

using namespace puzzlegen;

// Commits the puzzles as one job to a fresh progress folder and verifies it with an engine
// that cannot start.
int verifyPuzzles(const std::vector<Puzzle>& puzzles, std::string& printed) {
    TempDir temp;
    Progress progress(temp.file("progress"));
    std::string error;
    EXPECT_TRUE(progress.open(Settings{}, error, OpenFor::Run)) << error;
    EXPECT_TRUE(progress.commit(puzzles, {1, 0, 0, 0}));
    VerifyOptions o;
    o.progressDir = temp.file("progress");
    o.stockfish = temp.file("no-engine");
    o.perSet = 1;
    testing::internal::CaptureStdout();
    const int status = verifySample(o);
    printed = testing::internal::GetCapturedStdout();
    return status;
}

Puzzle tableMate(const char* fen) {
    chess::Position pos;
    EXPECT_TRUE(pos.setFen(fen)) << fen;
    std::optional<Found> f = tablePuzzle(pos, 0, 0);
    EXPECT_TRUE(f) << fen;
    Puzzle p = f ? f->puzzle : Puzzle{};
    p.set = kBasicEndgameSet;
    return p;
}

TEST(Verify, TheTableJudgesEveryBasicEndgameMate) {
    const std::vector<Puzzle> good = {tableMate("5r2/8/8/2k5/8/3K4/8/8 b - - 0 1"),
                                      tableMate("k7/8/1K6/8/8/8/8/7R w - - 0 1")};
    std::string printed;
    EXPECT_EQ(verifyPuzzles(good, printed), 0) << printed;
    EXPECT_THAT(printed, testing::ContainsRegex(" 17 +mate +2/2 "));

    // Qc8 and Qg8 both mate.
    std::vector<Puzzle> withBad = good;
    withBad.push_back({kBasicEndgameSet, 0, "k7/8/1K6/8/6Q1/8/8/8 w - - 0 1", "g4c8", 1, 0});
    EXPECT_EQ(verifyPuzzles(withBad, printed), 1);
    EXPECT_NE(printed.find("k7/8/1K6/8/6Q1/8/8/8 w - - 0 1;g4c8 (by the endgame table: 2 first "
                           "moves mate as fast)"),
              std::string::npos)
        << printed;
    EXPECT_THAT(printed, testing::ContainsRegex(" 17 +mate +2/3 "));
}

}  // namespace
