// Whole games of the desktop app with the real engine, driven by scripts of taps: a game
// played to the result panel, a game quit and resumed, and a game sent to the background
// and back.
#include "chess/types.h"
#include "e2e_fixture.h"

using shots::tapMove;

TEST_F(EndToEnd, AGameToMateWithTheRealEngine) {
    // 1.Ra7 leaves black only Kg8; 2.Rb8 mates.
    storePreferences(savedGame("7k/8/8/8/8/8/R7/1R4K1 w - - 0 1"));
    ASSERT_EQ(play(kToTheGame + tapMove("a2", "a7") + "wait 3\n" + tapMove("b1", "b8") +
                   "wait 3\nshot result.png\n"),
              0)
        << log();
    const std::string out = log();
    EXPECT_NE(out.find("moves a2a7\n"), std::string::npos) << out;
    EXPECT_NE(out.find("moves a2a7 h8g8"), std::string::npos) << out;
    EXPECT_NE(out.find("moves a2a7 h8g8 b1b8"), std::string::npos) << out;
    platform::Preferences p = stored();
    // The result makes the next game a new one, its move list gone.
    EXPECT_EQ(p.getInteger("startcolor", 0), 2);
    EXPECT_EQ(p.getString("showsave", "?"), "");
    auto result = shot("result.png");
    ASSERT_TRUE(result);
    EXPECT_TRUE(shots::resultPanelShown(result.get()));
    // The mating rook and the two kings, on the ranks the panel leaves in sight.
    EXPECT_EQ(shots::occupiedOf(result.get(), "a8 b8 c8 g8 h8 a1 b1 g1"), "b8 g8 g1");
}

TEST_F(EndToEnd, AGameQuitAndStartedAgainResumesWithTheRealEngine) {
    storePreferences();
    ASSERT_EQ(play(kToTheGame + tapMove("e2", "e4") + "wait 3\n"), 0) << log();
    platform::Preferences first = stored();
    const std::string saved = first.getString("save", "?");
    const std::string list = first.getString("showsave", "?");
    const std::string moves = first.getString("savemoves", "?");
    ASSERT_EQ(moves.rfind("e2e4 ", 0), 0u) << moves;
    ASSERT_NE(saved.find("4P3"), std::string::npos) << saved;
    ASSERT_EQ(list.rfind(" 1.e4 ", 0), 0u) << list;
    const int white = first.getInteger("wtime", 0), black = first.getInteger("btime", 0);
    EXPECT_GT(white, 0);

    // The second run goes on from the stored game: the board shows it, and the engine
    // gets its moves from the start.
    ASSERT_EQ(play(kToTheGame + "shot resumed.png\n" + tapMove("d2", "d4") + "wait 3\n"), 0)
        << log();
    auto resumed = shot("resumed.png");
    ASSERT_TRUE(resumed);
    EXPECT_EQ(shots::occupiedOf(resumed.get(), "e2 e4 d2 e1 e8"), "e4 d2 e1 e8");
    EXPECT_FALSE(shots::messageBoxShown(resumed.get()));
    EXPECT_NE(log().find(std::string("cmd = position fen ") + chess::START_FEN + " moves " + moves +
                         " d2d4\n"),
              std::string::npos)
        << log();
    platform::Preferences second = stored();
    EXPECT_EQ(second.getString("showsave", "?").rfind(list + " 2.d4 ", 0), 0u)
        << second.getString("showsave", "?");
    // Each clock goes on from what it held, and white's has run while the user moved.
    EXPECT_GE(second.getInteger("btime", 0), black);
    EXPECT_GE(second.getInteger("wtime", 0), white + 1);
}

// The background stops the engine's ponder search; back in the foreground the user's move
// is answered as ever, and the game is stored as it stands.
TEST_F(EndToEnd, AGameSentToTheBackgroundAndBackGoesOn) {
    storePreferences();
    ASSERT_EQ(play(kToTheGame + tapMove("e2", "e4") + "wait 2\nbackground\nwait 1\n" +
                   "shot background.png\nforeground\nwait 0.5\n" + tapMove("d2", "d4") +
                   "background\nwait 1\nforeground\nwait 2\nshot after.png\n"),
              0)
        << log();
    const std::string out = log();
    // Each background says "stop" to the engine.
    EXPECT_NE(out.find("cmd = go ponder\ncmd = stop\n"), std::string::npos) << out;
    platform::Preferences p = stored();
    const std::string list = p.getString("showsave", "?");
    EXPECT_EQ(list.rfind(" 1.e4 ", 0), 0u) << list;
    EXPECT_NE(list.find(" 2.d4 "), std::string::npos) << list;
    // The stored game is the one after black's second reply, white to move.
    const std::string saved = p.getString("save", "?");
    EXPECT_NE(saved.find(" w "), std::string::npos) << saved;
    auto after = shot("after.png");
    ASSERT_TRUE(after);
    // The pawns have left their squares (the engine may have taken them since).
    EXPECT_EQ(shots::occupiedOf(after.get(), "d2 e2 e1 d1"), "e1 d1");
    EXPECT_FALSE(shots::resultPanelShown(after.get()));
    EXPECT_FALSE(shots::messageBoxShown(after.get()));
}
