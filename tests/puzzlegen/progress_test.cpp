// The progress folder: a resumed run finds what was committed, keeps the first run's
// settings, and drops lines written past the committed state.
#include "tools/puzzlegen/progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/fixtures/test_files.h"

namespace {

using namespace puzzlegen;
namespace fs = std::filesystem;

// Runs Progress against a temporary folder, opening it, committing puzzles with a state, and
// opening it again to see what was kept. Several tests write settings.txt, state.txt or
// puzzles.txt by hand to stand for an older folder, a run cut off part way or a damaged file. The
// state decides which puzzle lines count, and the stored settings win over those passed to open.
// The last test needs no folder and checks the position key and the parser.
class ProgressTest : public ::testing::Test {
  protected:
    TempDir temp;
    // Must stay below temp: members are initialised in the order of their declaration, and this
    // one calls temp.file.
    const fs::path dir = temp.file("progress");
};

// The fixed move a1a8 is not legal in the bare-king positions used below; these tests rely on the
// folder storing puzzles without playing them.
Puzzle puzzle(int set, int64_t game, const std::string& fen) {
    return {set, game, fen, "a1a8", 1, 3};
}

TEST_F(ProgressTest, AResumedRunFindsTheCommittedPuzzlesAndTheFirstSettings) {
    Settings first;
    first.seed = 42;
    first.gameNodes = {300, 3000};
    std::string error;
    {
        // The block ends this object before the folder is opened again, so what the second one
        // reports was read from disk.
        Progress p(dir.string());
        ASSERT_TRUE(p.open(first, error, OpenFor::Run)) << error;
        EXPECT_EQ(p.state().games, 0);
        ASSERT_TRUE(p.commit({puzzle(1, 0, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1")}, {1, 80, 5, 10}));
        // A commit without puzzles still moves the state on. The counts are running totals, not
        // amounts to add: after 80 and then 150 positions the folder reads back 150, not 230.
        ASSERT_TRUE(p.commit({}, {2, 150, 9, 20}));
    }
    Settings other;
    other.seed = 7;
    Progress p(dir.string());
    ASSERT_TRUE(p.open(other, error, OpenFor::Run)) << error;
    EXPECT_EQ(p.settings().seed, 42u);
    EXPECT_EQ(p.settings().gameNodes, (std::vector<int64_t>{300, 3000}));
    EXPECT_EQ(p.state().games, 2);
    EXPECT_EQ(p.state().positions, 150);
    EXPECT_EQ(p.state().seconds, 20);
    ASSERT_EQ(p.puzzles().size(), 1u);
    EXPECT_EQ(formatPuzzle(p.puzzles()[0]), "1;0;6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1;a1a8;1;3");
}

TEST_F(ProgressTest, AFolderFromBeforeTheRecipeKeysKeepsItsGamesOnTheFirstRecipe) {
    fs::create_directories(dir);
    std::ofstream(dir / "settings.txt")
        << "seed 1\nscreen_nodes 20000\nprove_nodes 600000\ngame_nodes 200 20000\n"
           "endgame_every 25\n";
    std::ofstream(dir / "state.txt") << "games 2281\npositions 9\nproofs 1\nseconds 5\n";
    std::string error;
    {  // the commands that only read leave the settings as they are
        const std::string before = slurp((dir / "settings.txt").string());
        Progress p(dir.string());
        ASSERT_TRUE(p.open(Settings{}, error, OpenFor::Reading)) << error;
        EXPECT_EQ(slurp((dir / "settings.txt").string()), before);
        // Opening a missing folder for reading fails and must not create it.
        Progress none((dir / "none").string());
        EXPECT_FALSE(none.open(Settings{}, error, OpenFor::Reading));
        EXPECT_FALSE(fs::exists(dir / "none"));
    }
    // The first run commits 2282 games, so a second run that took recipeFrom from the state again
    // would get 2282. It must stay 2281, as the first run stored it.
    for (int run = 0; run < 2; ++run) {  // the second run reads what the first wrote
        Progress p(dir.string());
        ASSERT_TRUE(p.open(Settings{}, error, OpenFor::Run)) << error;
        EXPECT_EQ(p.settings().gameNodes, (std::vector<int64_t>{200, 20000}));
        EXPECT_EQ(p.settings().recipeFrom, 2281);
        // With 2281 games done, numbered 0 to 2280, game 2280 is the last on the old recipe and
        // 2281 the first on the new one.
        EXPECT_FALSE(p.settings().newRecipe(2280));
        EXPECT_TRUE(p.settings().newRecipe(2281));
        EXPECT_EQ(p.settings().recipe3From, 2281);
        EXPECT_EQ(p.settings().recipe4From, 2281);
        EXPECT_EQ(p.settings().recipeGameNodes, Settings{}.recipeGameNodes);
        EXPECT_EQ(p.settings().prescreenNodes, Settings{}.prescreenNodes);
        ASSERT_TRUE(p.commit({}, {2282 + run, 9, 1, 5}));
    }
    Settings fresh;
    fresh.recipeGameNodes = {500};
    fresh.prescreenNodes = 3000;
    Progress p((dir / "fresh").string());
    ASSERT_TRUE(p.open(fresh, error, OpenFor::Run)) << error;
    Progress again((dir / "fresh").string());
    // Opened with default settings, so the 500 and 3000 checked below can only come from the
    // stored file.
    ASSERT_TRUE(again.open(Settings{}, error, OpenFor::Run)) << error;
    EXPECT_EQ(again.settings().recipeFrom, 0);
    EXPECT_EQ(again.settings().recipe3From, 0);
    EXPECT_EQ(again.settings().recipe4From, 0);
    EXPECT_EQ(again.settings().recipeGameNodes, (std::vector<int64_t>{500}));
    EXPECT_EQ(again.settings().prescreenNodes, 3000);
}

TEST_F(ProgressTest, LinesOfGamesPastTheStateAreDropped) {
    std::string error;
    {
        Progress p(dir.string());
        ASSERT_TRUE(p.open(Settings{}, error, OpenFor::Run));
        ASSERT_TRUE(p.commit({puzzle(2, 0, "8/8/8/8/8/8/8/K6k w - - 0 1")}, {1, 1, 1, 1}));
    }
    // A run cut off after appending game 1's puzzles but before moving the state on, and one
    // cut off in the middle of a line.
    std::ofstream(dir / "puzzles.txt", std::ios::app)
        << formatPuzzle(puzzle(3, 1, "8/8/8/8/8/8/8/K5k1 w - - 0 1")) << "\n"
        << "4;1;8/8/8/8/8/8/8/K4k2 w";
    Progress p(dir.string());
    ASSERT_TRUE(p.open(Settings{}, error, OpenFor::Run));
    // The state says one game is done, so only game 0 counts. The torn last line is dropped
    // without an error, unlike the complete but unreadable line in the next test.
    ASSERT_EQ(p.puzzles().size(), 1u);
    EXPECT_EQ(p.puzzles()[0].set, 2);
    // The dropped line is gone from the file too, so game 1's next commit is not doubled.
    ASSERT_TRUE(p.commit({puzzle(3, 1, "8/8/8/8/8/8/8/K5k1 w - - 0 1")}, {2, 2, 2, 2}));
    // Here p is still open, so commit must have its lines on disk by the time it returns. Had the
    // dropped line of game 1 stayed in the file, three puzzles would be read.
    Progress again(dir.string());
    ASSERT_TRUE(again.open(Settings{}, error, OpenFor::Run));
    EXPECT_EQ(again.puzzles().size(), 2u);
}

TEST_F(ProgressTest, ADamagedFileIsReportedAndNotOverwritten) {
    fs::create_directories(dir);
    // The recipe keys may be missing, as in the older folder above, but a file with the seed alone
    // is refused.
    std::ofstream(dir / "settings.txt") << "seed 1\n";
    Progress p(dir.string());
    std::string error;
    EXPECT_FALSE(p.open(Settings{}, error, OpenFor::Run));
    EXPECT_NE(error.find("settings.txt"), std::string::npos);

    fs::remove(dir / "settings.txt");
    std::ofstream(dir / "state.txt") << "games 1\n";
    std::ofstream(dir / "puzzles.txt") << "not a puzzle\n";
    error.clear();
    EXPECT_FALSE(p.open(Settings{}, error, OpenFor::Run));
    // The message gives the file and the line, counted from 1.
    EXPECT_NE(error.find("puzzles.txt:1"), std::string::npos);
    // Opening can rewrite this file to drop lines, so a bad line has to be noticed before anything
    // is written.
    std::ifstream in(dir / "puzzles.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "not a puzzle");
}

TEST(PositionKey, IgnoresTheMoveCounters) {
    EXPECT_EQ(positionKey("8/8/8/8/8/8/8/K6k w - - 12 40"), "8/8/8/8/8/8/8/K6k w - -");
    Puzzle p;
    // The first text ends before its last fields, and the second has a set that is not a number.
    EXPECT_FALSE(parsePuzzle("1;0;fen;", p));
    EXPECT_FALSE(parsePuzzle("x;0;fen;a1a2;0;0", p));
}

}  // namespace
