/*
 * Plays the game screen as a user would and checks what it shows, stores and sends to the engine.
 * Tests put a stored game into the shared preferences, or fill a ChessBoard record, before the
 * scene opens, because the scene takes its position, clocks and colours from there as it starts.
 * Taps and drags then go in at screen points, and the results are read back from sprites, labels,
 * board letters, move lists and preferences. Where the engine has to reply, a script is handed to
 * openGame and awaitEngine must run before the reply is checked. Leaving the screen shows only
 * after a further frame, so those tests tick the director and then look up the running scene
 * again.
 */
#include <functional>

#include "app/prefs.h"
#include "tests/fixtures/game_fixture.h"
#include "tests/fixtures/screen_stand_ins.h"

TEST_F(GameScreenTest, FirstLaunchResumesTheStartPositionAsWhite) {
    GameScene* g = openGame();
    ASSERT_NE(g, nullptr);
    int sprites = 0;
    // A piece's sprite is tagged file * 10 + rank, so e1 is 51 and h8 is 88. Four full ranks of
    // eight files make the 32 sprites.
    for (int f = 1; f <= 8; ++f)
        for (int r : {1, 2, 7, 8}) sprites += g->getChildByTag(f * 10 + r) != nullptr;
    EXPECT_EQ(sprites, 32);
    EXPECT_EQ(count(GameScene::kCoordinateTag), 16);
    EXPECT_TRUE(g->playerWhite() && g->whiteToMove() && g->whiteAtBottom());
    EXPECT_EQ(frameAt("e1"), "wk_1.png");
    EXPECT_EQ(frameAt("e8"), "k_1.png");
    EXPECT_EQ(labelText(GameScene::kStatusTag), "White to move");
    // No second passes before the first move; then only white's clock runs.
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), "0:00");
    EXPECT_EQ(labelText(GameScene::kBlackClockTag), "0:00");
    EXPECT_EQ(Preferences::shared().getInteger("wtime", 0), 0);
    EXPECT_EQ(g->toFen(), kStart);
    EXPECT_EQ(sound.count("effect game_start.mp3"), 1);
    // White is to move, so the stepped second goes to white's clock and black's stays where it
    // was.
    step(1.0f);
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), "0:01");
    EXPECT_EQ(labelText(GameScene::kBlackClockTag), "0:00");
}

// Stored clocks read inside 0..kMaxClockSeconds, and a clock there stops rather than
// overflow.
TEST_F(GameScreenTest, StoredClocksOutOfRangeResumeInsideItAndStopAtTheBound) {
    // The largest 32-bit int and a negative number lie beyond the two ends of the range. The first
    // must come back as the upper bound, 5999 * 60 + 59 = 359999 seconds, and the second as 0.
    Preferences::shared().setInteger("wtime", 2147483647);
    Preferences::shared().setInteger("btime", -5);
    openGame();
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), "5999:59");
    EXPECT_EQ(labelText(GameScene::kBlackClockTag), "0:00");
    // One more second at the bound must change neither the label nor the stored value.
    step(1.0f);
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), "5999:59");
    EXPECT_EQ(Preferences::shared().getInteger("wtime", 0), prefs::kMaxClockSeconds);
}

// Follows one move through the whole screen: selection, markers, board letters, sprites, move list
// and the text sent to the engine. The preference is set before the scene opens, and the e2 pawn
// then gets two markers, for e3 and e4.
TEST_F(GameScreenTest, TapAPawnThenItsTargetPlaysTheMoveAndAsksTheEngine) {
    Preferences::shared().setBool("tips", true);
    GameScene* g = openGame();
    tapSquare("e2");
    EXPECT_TRUE(g->pieceSelected());
    EXPECT_EQ(count(GameScene::kMarkerTag), 2);
    // targetMark takes file and rank, so these are e3 and e4, and each must be marked for the sum
    // to be 2.
    EXPECT_EQ(g->targetMark(5, 3) + g->targetMark(5, 4), 2);
    // An unmarked empty square only takes the markers away.
    tapSquare("a5");
    EXPECT_EQ(count(GameScene::kMarkerTag), 0);
    // The pawn stays selected after the stray tap, which is why e4 can be tapped next without
    // picking e2 again.
    EXPECT_TRUE(g->pieceSelected());
    tapSquare("e4");
    EXPECT_EQ(letter("e4"), 'P');
    EXPECT_EQ(letter("e2"), 0);
    EXPECT_EQ(frameAt("e4"), "wp_1.png");
    // 52 was the pawn's tag on e2. Nothing may keep that tag after the move, or a later lookup of
    // e2 would find a piece on an empty square.
    EXPECT_EQ(g->getChildByTag(52), nullptr);
    EXPECT_EQ(g->moveListText(), " 1.e4");
    EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"e2e4"}));
    EXPECT_TRUE(g->engineBusy());
    EXPECT_EQ(labelText(GameScene::kStatusTag), "Black is thinking");
    // The engine gets the starting position with the moves played since, not the position reached.
    // "stop" comes first, so a search still running ends before the new position arrives.
    EXPECT_EQ(sentOnce("go depth"),
              std::string("stop\nposition fen ") + kStart + " moves e2e4\nd\ngo depth 15\n");
    // The board is frozen while the engine thinks.
    tapSquare("d2");
    // d2 holds a pawn of the user's own, which a tap would select if it were the user's turn.
    EXPECT_FALSE(g->pieceSelected());
}

// The drag is driven through the touch dispatcher, with one touch id from start to end, so the
// scene can be checked while the finger is still down.
TEST_F(GameScreenTest, DragCarriesThePieceAndDropsItOnATarget) {
    GameScene* g = openGame();
    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(1, at("g1"));
    td.touchMoved(1, at("g2"));
    Node* knight = g->getChildByTag(71);
    ASSERT_NE(knight, nullptr);
    // The carried piece is drawn above the finger and larger than at rest, so the fingertip does
    // not hide it. It still has its origin's tag, 71 for g1, because the move is not made until
    // the drop.
    EXPECT_EQ(knight->position(), (at("g2") + Vec2{0, 20 * g->imageScale * g->resScale}));
    EXPECT_FLOAT_EQ(knight->scale(), g->imageScale + 0.3f);
    // The square under the finger is highlighted even where the piece cannot land: g2 holds
    // white's own pawn.
    EXPECT_TRUE(g->getChildByTag(GameScene::kHighlightToTag)->isVisible());
    td.touchMoved(1, at("f3"));
    td.touchEnded(1, at("f3"));
    EXPECT_EQ(letter("f3"), 'N');
    EXPECT_EQ(frameAt("f3"), "wn_1.png");
    EXPECT_EQ(g->moveListText(), " 1.Nf3");
}

// Ending a drag on the square it began on counts as picking the piece, not as a move. The
// selection stays, and no move is added to the engine's list.
TEST_F(GameScreenTest, DragOffAndBackKeepsThePiecePickedAndUnmoved) {
    GameScene* g = openGame();
    auto& td = Director::shared().touchDispatcher();
    td.touchBegan(1, at("b1"));
    td.touchMoved(1, at("b3"));
    td.touchMoved(1, at("b1"));
    td.touchEnded(1, at("b1"));
    // Time has to pass before the sprite is checked, so that it is seen at rest and not on its way
    // back.
    step(0.6f);
    EXPECT_TRUE(g->pieceSelected());
    EXPECT_EQ(letter("b1"), 'N');
    EXPECT_EQ(frameAt("b1"), "wn_1.png");
    EXPECT_TRUE(g->engineMoves().empty());
    // Dropped off its targets, a piece slides back.
    td.touchBegan(1, at("b1"));
    // b4 is straight up the file from b1, which is no knight move.
    td.touchMoved(1, at("b4"));
    td.touchEnded(1, at("b4"));
    step(0.6f);
    EXPECT_EQ(frameAt("b1"), "wn_1.png");
}

TEST_F(GameScreenTest, AMoveThatLeavesTheKingAttackedLeavesNoTrace) {
    // The knight on d2 is pinned by the bishop on a5.
    const std::string fen = "4k3/8/8/b7/8/8/3N4/4K3 w - - 0 1";
    // Played without the pin, Nf3 would be an ordinary move, so what refuses it here is the attack
    // on e1 along a5, b4, c3, d2.
    Preferences::shared().setString("save", fen);
    GameScene* g = openGame();
    tapSquare("d2");
    tapSquare("f3");
    EXPECT_EQ(letter("d2"), 'N');
    EXPECT_EQ(letter("f3"), 0);
    EXPECT_EQ(frameAt("d2"), "wn_1.png");
    // 63 is the tag of f3. A sprite there would mean that the picture moved although the board did
    // not.
    EXPECT_EQ(g->getChildByTag(63), nullptr);
    EXPECT_TRUE(g->moveRecords().empty());
    EXPECT_EQ(g->moveListText(), "");
    EXPECT_TRUE(g->whiteToMove());
    // A refused move must not reach the engine, count as a ply or rewrite the stored game, or a
    // resume would differ from what the board shows.
    EXPECT_FALSE(g->engineBusy());
    EXPECT_EQ(g->plyCount(), 0);
    EXPECT_EQ(stored("save"), fen);
    // The pinned knight has no target marked.
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) EXPECT_EQ(g->targetMark(file, rank), 0);
    // The king itself may still move.
    tapSquare("e1");
    // f1 is off the bishop's diagonal, so the king may go there. The refused knight move has left
    // the game playable.
    tapSquare("f1");
    EXPECT_EQ(letter("f1"), 'K');
}

// The b7 pawn takes the rook on a8 and promotes in one move, so the record, the move list and the
// engine's text must each carry both the target and the chosen piece.
TEST_F(GameScreenTest, PromotionPanelWaitsForTheChoiceAndIgnoresTheBoard) {
    Preferences::shared().setString("save", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    GameScene* g = openGame();
    tapSquare("b7");
    tapSquare("a8");
    EXPECT_EQ(count(GameScene::kPromotionTag), 2);
    // Until a piece is chosen the pawn stays on b7, so the board never holds a half-made move.
    EXPECT_EQ(letter("b7"), 'P');
    // e1 holds the user's own king, which this tap would select if the panel let touches through
    // to the board.
    tapSquare("e1");
    EXPECT_FALSE(g->pieceSelected());
    // The knight is the fourth item, at 0.71 W.
    tap({0.71f * 480, 0.6f * 800});
    EXPECT_EQ(count(GameScene::kPromotionTag), 0);
    EXPECT_EQ(letter("a8"), 'N');
    EXPECT_EQ(letter("b7"), 0);
    EXPECT_EQ(frameAt("a8"), "wn_1.png");
    // The record reads as pawn, from b7, to a8, takes r, becomes N, with a space at the end. The
    // engine's form of the same move has no captured piece and a small promotion letter.
    EXPECT_EQ(g->moveRecords(), (std::vector<std::string>{"Pb7a8rN "}));
    EXPECT_EQ(g->moveListText(), " 1.bxa8=N");
    EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"b7a8n"}));
}

TEST_F(GameScreenTest, EngineRepliesThenUndoAndRedoAPair) {
    const std::string answer =
        "say \\nCheckers:\\nLegal moves: e1e2\\nbestmove e8g8 ponder e1d2\\n";
    // Both sides may still castle, and black's pawn on e4 stands beside d4. The pair below
    // therefore changes castling rights, a rook's place and the en passant square, all of which
    // undo has to restore.
    Preferences::shared().setString("save", "r3k2r/8/8/8/4p3/8/3P4/R3K2R w KQkq - 0 1");
    // The four reads match the four lines a move request sends: stop, position, d and go. The
    // answer follows once they have been taken.
    GameScene* g = openGame("read\nread\nread\nread\n" + answer);
    tapSquare("d2");
    tapSquare("d4");
    EXPECT_EQ(g->state().enPassant(), "d3");
    awaitEngine();
    ASSERT_FALSE(g->engineBusy());
    EXPECT_EQ(letter("g8"), 'k');
    // The engine names just the king's step, e8g8, and the rook must follow from h8 to f8.
    EXPECT_EQ(letter("f8"), 'r');
    EXPECT_EQ(g->moveListText(), " 1.d4 O-O");
    EXPECT_EQ(g->ponderMove(), "e1d2");
    // The expected reply e1d2 stands in this list after the two moves played, so the list can be
    // longer than the game. It is not on the board, and redo does not get it.
    EXPECT_EQ(g->engineMoves(), (std::vector<std::string>{"d2d4", "e8g8", "e1d2"}));
    EXPECT_FALSE(g->state().castling().blackKing);
    EXPECT_EQ(g->state().enPassant(), "-");
    const std::string afterPair = stored("save");
    // Black's castling rights are gone and white's remain. The half-move count is 1, as castling
    // follows a pawn move, and black's move raises the move number to 2.
    EXPECT_EQ(afterPair, "r4rk1/8/8/8/3Pp3/8/8/R3K2R w KQ - 1 2");

    // One tap takes back the engine's reply and the user's move together, so it is the user's turn
    // again.
    tap(g->stepMenu()->getChildByTag(GameScene::kUndoTag)->position());
    EXPECT_EQ(letter("d2"), 'P');
    EXPECT_EQ(letter("e8"), 'k');
    EXPECT_EQ(letter("h8"), 'r');
    EXPECT_EQ(frameAt("h8"), "r_1.png");
    EXPECT_TRUE(g->state().castling().blackKing);
    EXPECT_EQ(g->moveListText(), "");
    EXPECT_EQ(g->redoEngineMoves(), (std::vector<std::string>{"d2d4", "e8g8"}));
    EXPECT_EQ(stored("save"), "r3k2r/8/8/8/4p3/8/3P4/R3K2R w KQkq - 0 1");
    // The only pair has been taken back, so nothing is left to undo and the button is off.
    EXPECT_FALSE(
        dynamic_cast<MenuItem*>(g->stepMenu()->getChildByTag(GameScene::kUndoTag))->isEnabled());

    // Redo is the second button of the row, at 0.3 W.
    tap({0.3f * 480, g->stepMenu()->getChildByTag(GameScene::kUndoTag)->position().y});
    EXPECT_EQ(letter("g8"), 'k');
    EXPECT_EQ(letter("d4"), 'P');
    EXPECT_EQ(g->moveListText(), " 1.d4 O-O");
    // Redo must arrive at exactly the text stored before the undo, with its counters, castling
    // rights and en passant field.
    EXPECT_EQ(stored("save"), afterPair);
}

// No colour is stored for the user here. Black is to move in the stored position, and from that
// follow the user's side and the turned board.
TEST_F(GameScreenTest, AStoredGameWithBlackToMoveResumesFlippedWithTheUserAsBlack) {
    Preferences::shared().setString("save",
                                    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    Preferences::shared().setString("showsave", " 1.e4");
    Preferences::shared().setInteger("wtime", 7);
    Preferences::shared().setInteger("btime", 59);
    GameScene* g = openGame();
    EXPECT_FALSE(g->playerWhite());
    EXPECT_FALSE(g->whiteAtBottom());
    EXPECT_FALSE(g->whiteToMove());
    EXPECT_EQ(g->moveListText(), " 1.e4");
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), "0:07");
    EXPECT_EQ(labelText(GameScene::kBlackClockTag), "0:59");
    // Rank 8 at the bottom: a1's point is now where h8's is for white.
    EXPECT_LT(at("h8").y, at("h1").y);
    EXPECT_GT(at("h8").x, 0);
    // Files are turned as well as ranks, so h stands to the left of a.
    EXPECT_LT(at("h8").x, at("a8").x);
    // Flip twice restores every point and label.
    const auto before = g->squarePos();
    std::vector<Vec2> labels;
    for (auto& c : g->children())
        if (c->tag() == GameScene::kCoordinateTag) labels.push_back(c->position());
    g->flip();
    g->flip();
    std::vector<Vec2> again;
    for (auto& c : g->children())
        if (c->tag() == GameScene::kCoordinateTag) again.push_back(c->position());
    EXPECT_EQ(labels, again);
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r) EXPECT_EQ(g->squarePos().at(f, r), before.at(f, r));
}

TEST_F(GameScreenTest, ARejectedStoredGameStartsANewOne) {
    // The placement has three ranks instead of eight, so the position is refused. The stored move
    // list has to go with it, or it would stand beside a board it does not describe.
    Preferences::shared().setString("save", "rnbqkbnr/pppppppp/8 w KQkq - 0 1");
    Preferences::shared().setString("showsave", " 1.e4 e5");
    GameScene* g = openGame();
    EXPECT_EQ(letter("e1"), 'K');
    EXPECT_EQ(g->moveListText(), "");
    EXPECT_TRUE(g->playerWhite());
}

TEST_F(GameScreenTest, NewGamePanelClosesOnATouchOutsideAndStartsTheChosenColour) {
    // Thirty seconds are stored so that the 0:00 at the end shows a reset clock and not one that
    // was zero already.
    Preferences::shared().setInteger("wtime", 30);
    GameScene* g =
        openGame(answerAfter(4, "\\nCheckers:\\nLegal moves: a7a6\\nbestmove e7e5 ponder g1f3\\n"));
    tapSquare("e2");
    tapSquare("e4");
    awaitEngine();
    // The button has no tag used here. It is found as the second item of the menu that is not the
    // step menu, so reordering that menu's items would break this lookup.
    Node* newGame = nullptr;
    for (auto& c : g->children())
        if (auto* menu = dynamic_cast<Menu*>(c.get()); menu && menu != g->stepMenu())
            newGame = menu->children()[1].get();
    ASSERT_NE(newGame, nullptr);
    tap(newGame->position());
    pressOnPanel(GameScene::kQuestionTag, "New game");  // a move is played: it asks first
    EXPECT_TRUE(g->colourPanelOpen());
    EXPECT_TRUE(g->getChildByTag(GameScene::kColourPanelTag)->isVisible());
    // The game stands until a colour is chosen.
    EXPECT_EQ(stored("save"), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
    // The clocks stand while the panel shows; a touch outside it closes it.
    const std::string clock = labelText(GameScene::kWhiteClockTag);
    step(2);
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), clock);
    tapSquare("a1");
    EXPECT_FALSE(g->colourPanelOpen());
    // a1 holds white's rook. The touch that closes the panel is used up by it and must not select
    // the piece as well.
    EXPECT_FALSE(g->pieceSelected());
    step(1.1f);
    EXPECT_NE(labelText(GameScene::kWhiteClockTag), clock);

    tap(newGame->position());
    pressOnPanel(GameScene::kQuestionTag, "New game");
    // The colour buttons sit in the last child of the panel's picture, and their positions are
    // relative to it. They must be turned into world points before they can be tapped.
    Node* picture =
        g->getChildByTag(GameScene::kColourPanelTag)->getChildByTag(GameScene::kColourPictureTag);
    Node* buttons = picture->children().back().get();
    tap(buttons->convertToWorldSpace(buttons->children()[1]->position()));  // "Black"
    // The new scene is running after this frame. From here on the old pointer g is compared but
    // not followed.
    Director::shared().tick(1.f / 60);
    GameScene* fresh = game();
    ASSERT_NE(fresh, g);
    EXPECT_FALSE(fresh->playerWhite());
    EXPECT_FALSE(fresh->whiteAtBottom());
    EXPECT_TRUE(fresh->engineBusy());  // the engine opens
    EXPECT_EQ(labelText(GameScene::kWhiteClockTag), "0:00");
    EXPECT_EQ(fresh->moveListText(), "");
    // A new game as black until the engine's first move is stored.
    EXPECT_EQ(Preferences::shared().getInteger("startcolor", -1), 1);
}

// A new game is stored as it starts, flushed: an app ended before the engine's first
// answer comes back to it, never to the finished game before it.
TEST_F(GameScreenTest, ANewGameIsStoredAsSoonAsItStarts) {
    const std::string finished = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 4 30";
    const std::string afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
    struct Case {
        const char* name;
        int startColor;
        int storedColor;  // "startcolor" on disk as the game starts
    } cases[] = {{"white", 2, 0}, {"black", 1, 1}};
    // "startcolor" 2 starts a game as white and is 0 on disk at once. 1 starts one as black and
    // stays 1 until the engine's first move is stored, so that a resume in between still knows
    // that the user has black.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences& p = Preferences::shared();
        p.setString("save", finished);
        p.setString("showsave", "");
        p.setInteger("wtime", 300);
        p.setInteger("btime", 200);
        p.setInteger("startcolor", c.startColor);
        // The finished game has to be on disk first, or the checks below could not tell whether
        // the new game replaced it.
        p.flush();
        openGame(answerAfter(4, "Checkers:\\nLegal moves: e7e5\\nbestmove e2e4 ponder e7e5\\n"));
        // A second Preferences object reads the file itself. The shared one would also return
        // values that were set but not yet written.
        Preferences disk;
        disk.open(dir.file("preferences.xml"));
        EXPECT_EQ(disk.getString("save", "?"), kStart);
        EXPECT_EQ(disk.getInteger("startcolor", 0), c.storedColor);
        // The default of -1 differs from the expected 0, so a missing key fails the check.
        EXPECT_EQ(disk.getInteger("wtime", -1), 0);
        EXPECT_EQ(disk.getInteger("btime", -1), 0);
        if (c.startColor == 1) {
            awaitEngine();
            EXPECT_EQ(letter("e4"), 'P');
            // The file is opened again because the engine's move has changed it since the first
            // read.
            disk.open(dir.file("preferences.xml"));
            EXPECT_EQ(disk.getString("save", "?"), afterE4);
            EXPECT_EQ(disk.getInteger("startcolor", -1), 0);
        }
    }
}

TEST_F(GameScreenTest, TheButtonsUnderTheColourPanelTakeNoTouch) {
    GameScene* g = openGame();
    Node* overlay = Director::shared().runningScene()->getChildByTag(GameScene::kSettingTag);
    Node* newGame = nullptr;
    for (auto& c : g->children())
        if (auto* menu = dynamic_cast<Menu*>(c.get()); menu && menu != g->stepMenu())
            newGame = menu->children()[1].get();
    ASSERT_NE(newGame, nullptr);
    // Items are counted from 0 in the step menu: 1 is redo, 2 flip and 3 hint.
    auto rowButton = [&](int i) { return g->stepMenu()->children()[i]->position(); };
    const struct {
        const char* button;
        Vec2 at;
    } taps[] = {{"home", {0.15f * 480, 0.95f * 800}},
                {"settings", {0.9f * 480, 0.95f * 800}},
                {"new game", newGame->position()},
                {"redo", rowButton(1)},
                {"flip", rowButton(2)},
                {"hint", rowButton(3)}};
    for (const auto& t : taps) {
        // No move has been played in this game, so the button opens the colour panel at once
        // without asking first. That holds for all the rounds, as none of the taps may play a
        // move.
        tap(newGame->position());
        ASSERT_TRUE(g->colourPanelOpen()) << t.button;
        tapAndFrame(t.at);
        // The tap falls through to the board, which closes the panel, and does nothing else.
        ASSERT_EQ(game(), g) << t.button;
        EXPECT_FALSE(g->colourPanelOpen()) << t.button;
        EXPECT_FALSE(g->getChildByTag(GameScene::kColourPanelTag)->isVisible()) << t.button;
        // The settings overlay waits at its parked place while closed, so a changed position would
        // mean that the settings button had taken the tap.
        EXPECT_EQ(overlay->position(), GameScene::kParkedAt) << t.button;
        EXPECT_TRUE(g->whiteAtBottom()) << t.button;
        EXPECT_FALSE(g->engineBusy()) << t.button;
    }
    // With "stop" alone in the log, the tap on the hint button has started no search.
    EXPECT_EQ(sentOnce("go movetime"), "stop\n");
    // With the panel closed the buttons work again.
    tap(rowButton(2));
    EXPECT_FALSE(g->whiteAtBottom());
}

// Each way out of the game asks for the screen it leads to, with what that screen needs:
// the main menu from a game against the engine, the next puzzle, the same one again or the
// set's list from a puzzle's result, the editor from a new game of an edited position.
TEST_F(GameScreenTest, ItsWaysOutAskForTheScreensTheyLeadTo) {
    Preferences::shared().setInteger("mate12", 3);
    ChessBoard engineGame;
    engineGame.mode = 1;
    ChessBoard puzzle;
    puzzle.mode = 2;
    puzzle.puzzleNo = 2;
    puzzle.puzzleSet = 12;
    puzzle.fen = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
    ChessBoard edited;
    edited.mode = 3;
    edited.fen = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
    edited.colour = "white";
    // The same point on the screen leads to the main menu from a game against the engine but to
    // the chooser from a puzzle, so both cases use this step.
    auto home = [this](GameScene*) { tapAndFrame({0.15f * 480, 0.95f * 800}); };
    auto result = [this](const char* caption) {
        return [this, caption](GameScene* g) {
            // The result is set directly, so the panel shows without the puzzle being played out.
            g->gameResult(1);
            pressOnPanel(GameScene::kResultTag, caption);
            step(1.6f);  // past a restart's fade
        };
    };
    auto newGame = [](GameScene* g) {
        g->restartCallBack(nullptr);
        Director::shared().tick(1.f / 60);
    };
    struct Case {
        const char* way;
        // A reference, so the records must outlive the cases. They are declared above the loop for
        // that reason.
        const ChessBoard& record;
        std::function<void(GameScene*)> leave;
        const char* screen;
        int puzzleNo, puzzleSet;
    };
    for (const Case& c : {Case{"home", engineGame, home, "main menu", 0, 0},
                          Case{"next", puzzle, result("Next"), "puzzle", 3, 12},
                          Case{"restart", puzzle, result("Restart"), "puzzle", 2, 12},
                          Case{"back", puzzle, result("Back"), "chooser", 0, 12},
                          Case{"home in a puzzle", puzzle, home, "chooser", 0, 12},
                          Case{"new game", edited, newGame, "editor", 0, 0}}) {
        SCOPED_TRACE(c.way);
        // Every case opens a scene of its own, and the engine is initialised again before it.
        EngineHelper::GetInstance()->init();
        Director::shared().runWithScene(GameScene::scene(c.record));
        Director::shared().tick(1.f / 60);
        ASSERT_NE(game(), nullptr);
        c.leave(game());
        ASSERT_EQ(standInScreen(), c.screen);
        // The chooser gets the set without a puzzle number, 0 and 12. "Next" asks for 3 after
        // puzzle 2, and "Restart" for 2 again.
        EXPECT_EQ(runningStandIn()->setup.puzzleNo, c.puzzleNo);
        EXPECT_EQ(runningStandIn()->setup.puzzleSet, c.puzzleSet);
    }
}
