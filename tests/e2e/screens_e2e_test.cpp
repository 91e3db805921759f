// The other ways into a game, through the desktop app with the real engine: an edited
// position played with either colour to its result, and a setting changed and seen in the
// next game.
#include "e2e_fixture.h"

using shots::tapMove;

namespace {

// Mate in two for white: 1.Ra7 (or Rb7) leaves black only Kg8, then Rb8 mates.
constexpr char kEdited[] = "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";
// The main menu's editor entry, the editor's "Start", then its panel's play buttons.
const std::string kToTheEditor = "wait 2\ntap 150 360\nwait 1\ntap 400 105\nwait 0.5\n";
const std::string kPlayWhite = "tap 148 280\nwait 1\n";
const std::string kPlayBlack = "tap 330 280\nwait 1\n";

std::string editSave(const std::string& fen) {
    return "<key>editsave</key><string>" + fen + "</string>";
}

}  // namespace

TEST_F(EndToEnd, AnEditedPositionPlayedAsWhiteToTheUsersWin) {
    storePreferences(editSave(kEdited));
    ASSERT_EQ(play(kToTheEditor + kPlayWhite + "shot start.png\n" + tapMove("a2", "a7") +
                   "wait 3\n" + tapMove("b1", "b8") + "wait 3\nshot result.png\n"),
              0)
        << log();
    const std::string out = log();
    EXPECT_NE(out.find("cmd = position fen " + std::string(kEdited) + " moves a2a7 h8g8 b1b8"),
              std::string::npos)
        << out;
    auto start = shot("start.png");
    ASSERT_TRUE(start);
    EXPECT_EQ(shots::occupiedOf(start.get(), "a2 b1 g1 h8 a1"), "a2 b1 g1 h8");
    auto result = shot("result.png");
    ASSERT_TRUE(result);
    EXPECT_TRUE(shots::resultPanelShown(result.get()));
    EXPECT_EQ(shots::occupiedOf(result.get(), "b8 g8 g1 h8 b1"), "b8 g8 g1");
    platform::Preferences p = stored();
    // The edit follows the game: the editor reopens on its last position with white to move.
    EXPECT_EQ(p.getString("editsave", "?"), "6k1/R7/8/8/8/8/8/1R4K1 w - - 2 2");
    // The game against the engine is left alone.
    EXPECT_EQ(p.getInteger("startcolor", -1), -1);
}

// As black the board turns so that black is at the bottom, and the engine, to move,
// mates.
TEST_F(EndToEnd, AnEditedPositionPlayedAsBlackTurnsTheBoardAndTheEngineMates) {
    storePreferences(editSave(kEdited));
    ASSERT_EQ(play(kToTheEditor + kPlayBlack + "wait 2\nshot answered.png\n" +
                   tapMove("h8", "g8", true) + "wait 3\nshot result.png\n"),
              0)
        << log();
    const std::string out = log();
    EXPECT_NE(out.find("cmd = position fen " + std::string(kEdited) + " moves"), std::string::npos)
        << out;
    EXPECT_NE(out.find(" h8g8\n"), std::string::npos) << out;
    auto answered = shot("answered.png");
    ASSERT_TRUE(answered);
    // On the turned board black's king (h8) is at the bottom left and white's (g1) near the
    // top right; the engine's first move has put a rook on the seventh rank.
    EXPECT_EQ(shots::occupiedOf(answered.get(), "h8 g1", true), "h8 g1");
    EXPECT_EQ(shots::occupiedOf(answered.get(), "a7 b7", true).size(), 2u);
    auto result = shot("result.png");
    ASSERT_TRUE(result);
    EXPECT_TRUE(shots::resultPanelShown(result.get()));
    EXPECT_EQ(shots::occupiedOf(result.get(), "g8 g1 h8", true), "g8 g1");
    EXPECT_EQ(stored().getInteger("startcolor", -1), -1);
}

// The board style picked in the settings is the board of the next game, and is stored.
TEST_F(EndToEnd, ABoardPickedInTheSettingsIsTheNextGamesBoard) {
    storePreferences();
    ASSERT_EQ(play(kToTheGame + "shot before.png\nkey back\nwait 0.5\ntap 144 280\nwait 0.3\n" +
                   "drag 300 578 100 578 0.1\nwait 0.6\nkey back\nwait 0.5\ntap 150 520\n" +
                   "wait 1\nshot after.png\n"),
              0)
        << log();
    EXPECT_EQ(stored().getInteger("board", -1), 4);
    auto before = shot("before.png");
    auto after = shot("after.png");
    ASSERT_TRUE(before && after);
    // An empty light and an empty dark square, away from any piece.
    for (const char* sq : {"d5", "e5"}) {
        const platform::Color4B was = pixelAt(before.get(), shots::squareX(sq), shots::squareY(sq));
        const platform::Color4B now = pixelAt(after.get(), shots::squareX(sq), shots::squareY(sq));
        EXPECT_FALSE(was.r == now.r && was.g == now.g && was.b == now.b) << sq;
    }
    EXPECT_EQ(shots::occupiedOf(after.get(), "e1 e2 e4 e8"), "e1 e2 e8");
}
