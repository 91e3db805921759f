// A game of the game screen as PGN: the tags each mode and result give, and the file that
// keeps it in the data folder.
#include "game/game_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/paths.h"
#include "tests/fixtures/test_files.h"

namespace {

using namespace gamerecord;

// tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026. The tests below
// expect this moment as "2026.12.29" and "2026-12-29_20-05-09".
std::tm evening() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 29;
    t.tm_hour = 20;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

// The token names the colour that won, not the user. A user who wins as black gives "0-1", the
// same token as a user who loses as white.
TEST(GameRecord, TagsFollowTheModeTheUsersColourAndTheResult) {
    struct Case {
        int mode;
        bool userWhite;
        int result;
        const char *event, *white, *black, *token;
    } cases[] = {
        {1, true, kUserWins, "Game against the engine", "Player", "Engine", "1-0"},
        {1, false, kUserWins, "Game against the engine", "Engine", "Player", "0-1"},
        {1, true, kUserLoses, "Game against the engine", "Player", "Engine", "0-1"},
        {2, false, kUserLoses, "Puzzle 7 of set 12", "Engine", "Player", "1-0"},
        {3, true, kDraw, "Game from an edited position", "Player", "Engine", "1/2-1/2"},
        {1, true, kUnfinished, "Game against the engine", "Player", "Engine", "*"},
    };
    // The puzzle numbers are filled in whatever the mode is, so the rows of modes 1 and 3 also
    // show that they stay out of the event tag there.
    for (const Case& c : cases) {
        GameFacts facts;
        facts.mode = c.mode;
        facts.puzzleNo = 7;
        facts.puzzleSet = 12;
        facts.userWhite = c.userWhite;
        facts.engineName = "Engine";
        facts.result = c.result;
        facts.moves = {"e2e4", "e7e5"};
        facts.played = evening();
        std::string error;
        const auto game = pgnGame(facts, &error);
        ASSERT_TRUE(game) << error;
        EXPECT_EQ(game->event, c.event);
        EXPECT_EQ(game->white, c.white);
        EXPECT_EQ(game->black, c.black);
        EXPECT_EQ(game->result, c.token);
        EXPECT_EQ(game->date, "2026.12.29");
        EXPECT_EQ(game->moves.size(), 2u);
    }
}

// The first e2e4 empties e2, so the second has no piece to move. The error must name the refused
// move.
TEST(GameRecord, AMoveTheRulesRefuseGivesNoRecord) {
    GameFacts facts;
    facts.moves = {"e2e4", "e2e4"};
    std::string error;
    EXPECT_FALSE(pgnGame(facts, &error));
    EXPECT_NE(error.find("e2e4"), std::string::npos) << error;
}

TEST(GameRecord, IsSavedUnderItsDateAndTimeInTheGamesFolder) {
    TempDir data;
    platform::Paths paths;
    paths.dataDir = data.path();
    platform::setPaths(paths);
    // Fields are padded to two digits, 5 minutes giving "05", so names sort by time.
    EXPECT_EQ(fileName(evening()), "2026-12-29_20-05-09.pgn");
    std::string error;
    const auto path = saveGame(fileName(evening()), "1. e4 *\n", &error);
    ASSERT_TRUE(path) << error;
    EXPECT_EQ(*path, data.file("games/2026-12-29_20-05-09.pgn"));
    EXPECT_EQ(slurp(*path), "1. e4 *\n");
    // The same game saved again, further on, replaces its file.
    ASSERT_TRUE(saveGame(fileName(evening()), "1. e4 e5 *\n", &error)) << error;
    // Comparing the whole text tells a replaced file from one appended to.
    EXPECT_EQ(slurp(*path), "1. e4 e5 *\n");

    // A data folder where no folder can be made keeps nothing and says why.
    data.write("games2", "");
    // "games2" was just written as a plain file, so no "games" folder can be made beneath it.
    paths.dataDir = data.file("games2");
    platform::setPaths(paths);
    EXPECT_FALSE(saveGame("x.pgn", "*\n", &error));
    EXPECT_NE(error.find("games2/games"), std::string::npos) << error;
    // The paths outlive this test, so they are put back to their defaults for the tests that run
    // after it.
    platform::setPaths({});
}

}  // namespace
