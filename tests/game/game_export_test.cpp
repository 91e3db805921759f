// The game as PGN from the game screen.
#include "game_export_fixture.h"
#include "platform/clipboard.h"

namespace {

TEST_F(GameExportTest, ThePgnButtonSavesTheGameSoFarAndCopiesIt) {
    GameScene* g =
        openGame(answerAfter(4, "\\nCheckers:\\nLegal moves: a7a6\\nbestmove e7e5 ponder g1f3\\n"));
    tapSquare("e2");
    tapSquare("e4");
    // While the engine thinks the phase table holds the record back.
    ASSERT_TRUE(g->engineBusy());
    g->pgnCallBack(nullptr);
    EXPECT_EQ(savedGames(), std::vector<std::string>{});
    awaitEngine();
    ASSERT_FALSE(g->engineBusy());
    g->pgnCallBack(nullptr);
    const std::vector<std::string> files = savedGames();
    ASSERT_EQ(files.size(), 1u);
    const std::string pgn = slurp(dir.file("games/" + files[0]));
    EXPECT_NE(pgn.find("[Event \"Game against the engine\"]\n"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("[White \"Player\"]\n[Black \"Engine, depth 15\"]\n[Result \"*\"]\n"),
              std::string::npos)
        << pgn;
    EXPECT_NE(pgn.find("\n1. e4 e5 *\n"), std::string::npos) << pgn;
    EXPECT_EQ(platform::clipboard().text(), pgn);
    EXPECT_EQ(labelText(GameScene::kStatusTag),
              "Saved as games/" + files[0] + ". Copied to the clipboard.");
    std::string error;
    const auto read = chess::readPgn(pgn, &error);
    ASSERT_EQ(read.size(), 1u) << error;
    EXPECT_EQ(read[0].moves.size(), 2u);

    // Saved again further on, the game keeps its one file.
    tapSquare("d2");
    tapSquare("d4");
    g->pgnCallBack(nullptr);
    EXPECT_EQ(savedGames(), files);
}

}  // namespace
