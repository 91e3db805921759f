// The board editor on a 480 x 800 window with the real sprite sheet and text tables, in
// English: the first visit, placement taps, "init" and "clear", the messages, the option
// panel, the check rule of the play buttons, and the record handed to the game.
#include "editor/edit_board.h"

#include "chess/types.h"
#include "editor/edit_fen.h"
#include "editor_fixture.h"
#include "platform/clipboard.h"
#include "tests/fixtures/app_fixture.h"
#include "tests/fixtures/screen_stand_ins.h"

namespace {

// The editor on the app's own images and texts, in English; the screens it opens stood in
// for.
class EditorTest : public AppTest, public EditorDriver {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        useShippedResources();
        Preferences::shared().setInteger("language", 0);
    }
};

// A pasted position replaces the edit with its side, rights and en passant file shown in
// the panel; copy gives the edit's text back.
TEST_F(EditorTest, APastedPositionReplacesTheEditAndCopyGivesItBack) {
    EditBoard* e = openEditor();
    const std::string fen = "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 0 1";
    ASSERT_TRUE(platform::clipboard().setText("  " + fen + "\n"));
    press(kPasteButton);
    EXPECT_EQ(message(), "Position taken from the clipboard");
    EXPECT_EQ(on("d5"), 'p');
    EXPECT_EQ(on("e2"), 0);
    EXPECT_EQ(pieceSprites(), 8);
    EXPECT_EQ(e->toFen(), fen);
    EXPECT_EQ(stored("editsave"), fen);
    press(kStartButton);
    ASSERT_TRUE(e->optionsPanelOpen);
    EXPECT_EQ(control(EditBoard::kWhiteMovesTag)->selectedIndex(), 0);
    EXPECT_EQ(control(EditBoard::kWhiteKingSideTag)->selectedIndex(), 1);
    EXPECT_EQ(control(EditBoard::kWhiteQueenSideTag)->selectedIndex(), 0);
    EXPECT_EQ(control(EditBoard::kBlackQueenSideTag)->selectedIndex(), 1);
    EXPECT_EQ(control(4)->selectedIndex(), 1);
    EXPECT_EQ(control(editor::kNoEnPassant)->selectedIndex(), 0);
    tap(point("a8"));  // closes the panel

    tapOn("a8");  // the rook taken off
    ASSERT_TRUE(platform::clipboard().setText("garbage"));
    press(kCopyButton);
    EXPECT_EQ(message(), "Position copied to the clipboard");
    EXPECT_EQ(platform::clipboard().text(), e->toFen());
    EXPECT_EQ(platform::clipboard().text(), "4k2r/8/8/3pP3/8/8/8/R3K2R w K d6 0 1");
}

// Text that is no legal position, or one the editor could not start, is refused with the
// reason and leaves the edit as it was.
TEST_F(EditorTest, APasteThatIsNoPlayablePositionIsRefusedAndChangesNothing) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"", "The clipboard holds no legal position"},
        {"hello", "The clipboard holds no legal position"},
        {"8/8/8/8/8/8/8/8 w - - 0 1", "The clipboard holds no legal position"},
        {"4k3/8/8/8/8/8/8/4K2R b K - 0 1\x01", "The clipboard holds no legal position"},
        {"4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1", "The clipboard holds no legal position"},
        {std::string(200, ' ') + "4k3/8/8/8/8/8/8/4K3 w - -" + std::string(200, '1'),
         "The clipboard holds no legal position"},
        {"4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", ""},  // the count rule's own message
    };
    EditBoard* e = openEditor();
    press(kClearButton);
    const std::string before = e->toFen();
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::clipboard().setText(c.text));
        press(kPasteButton);
        const std::string shown = message();
        EXPECT_EQ(c.message.empty() ? shown.substr(0, 5) : shown,
                  c.message.empty() ? "White" : c.message)
            << c.text;
        EXPECT_EQ(e->toFen(), before) << c.text;
        EXPECT_EQ(pieceSprites(), 0) << c.text;
    }
}

}  // namespace

TEST_F(EditorTest, FirstVisitShowsTheStartPositionWithTheBlackPawnSelected) {
    // The game's piece set does not reach the editor, and its board set is the one the
    // settings show on a fresh install.
    Preferences::shared().setInteger("chess", 4);
    EditBoard* e = openEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pieceSprites(), 32);
    EXPECT_EQ(e->whiteCount, "112228");
    EXPECT_EQ(e->blackCount, "112228");
    EXPECT_TRUE(shows(spriteOn("e1"), "wk_1.png"));
    EXPECT_TRUE(shows(spriteOn("d8"), "q_1.png"));
    EXPECT_EQ(spritesShowing("boardb_3.png"), 32 + 6);
    EXPECT_EQ(spritesShowing("boardw_3.png"), 32 + 6);
    EXPECT_EQ(e->selectedPiece, 'p');
    Node* mark = e->getChildByTag(EditBoard::kMarkTag);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->position(), e->palettePos[0][6]);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(e->setup.mode, 3);
    EXPECT_TRUE(e->whiteToMove);
    EXPECT_EQ(e->enPassantChoice, editor::kNoEnPassant);
    EXPECT_FALSE(e->optionsPanel->isVisible());
    EXPECT_EQ(e->toFen(), chess::START_FEN);
    // The palette and the board's coordinates.
    EXPECT_EQ(e->palettePos[1][1], (Vec2{point("b1").x, point("b1").y - 2.4f * e->squareSize}));
    int coordinates = 0;
    for (auto& c : e->children()) coordinates += c->tag() == EditBoard::kCoordinateTag;
    EXPECT_EQ(coordinates, 16);
}

// The same tap does two things depending on the square: an occupied one is emptied, whatever piece
// is selected, and an empty one receives the selected piece. Only placing stores the edit and
// checks the position.
TEST_F(EditorTest, ATapTakesAPieceOffAndTheNextPutsTheSelectedOneOn) {
    EditBoard* e = openEditor();
    tapOn("e2");
    EXPECT_EQ(on("e2"), 0);
    EXPECT_EQ(spriteOn("e2"), nullptr);
    EXPECT_EQ(e->whiteCount, "112227");
    // Taking off stores nothing.
    EXPECT_EQ(stored("editsave"), "?");
    tapOn("e2");
    EXPECT_EQ(on("e2"), 'p');
    EXPECT_TRUE(shows(spriteOn("e2"), "p_1.png"));
    // The white pawn on e2 has become a ninth black one. The position is stored although the
    // message objects to it.
    EXPECT_EQ(e->blackCount, "112229");
    EXPECT_EQ(stored("editsave"), "rnbqkbnr/pppppppp/8/8/8/8/PPPPpPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(message(), "Black has too many pieces of one kind");
    // The selection stays: another tap places another black pawn.
    tapOn("e3");
    EXPECT_EQ(on("e3"), 'p');
}

TEST_F(EditorTest, PawnsAreRefusedOnTheFirstAndLastRanks) {
    EditBoard* e = openEditor();
    press(kClearButton);
    for (char pawn : {'P', 'p'}) {
        pick(pawn);
        EXPECT_EQ(e->selectedPiece, pawn);
        for (const char* sq : {"a1", "d1", "h1", "a8", "e8", "h8"}) {
            tapOn(sq);
            EXPECT_EQ(on(sq), 0) << pawn << " " << sq;
        }
    }
    EXPECT_EQ(pieceSprites(), 0);
    EXPECT_EQ(e->whiteCount, "000000");
    EXPECT_EQ(e->blackCount, "000000");
    EXPECT_EQ(stored("editsave"), "?");
    EXPECT_EQ(message(), "A pawn cannot stand on the first or last rank");
    pick('P');
    tapOn("a2");
    EXPECT_EQ(on("a2"), 'P');
    pick('N');
    EXPECT_EQ(e->getChildByTag(EditBoard::kMarkTag)->position(), e->palettePos[1][5]);
    tapOn("a1");
    tapOn("h8");
    EXPECT_EQ(on("a1"), 'N');
    EXPECT_EQ(on("h8"), 'N');
    EXPECT_EQ(e->whiteCount, "000021");
}

// The line shows the problem of the position on the board after every change, and
// nothing once there is none.
TEST_F(EditorTest, TheMessageLineShowsTheProblemOfThePositionAsItStands) {
    openEditor();
    tapOn("e8");  // the black king off
    EXPECT_EQ(message(), "Black needs exactly one king");
    pick('Q');
    tapOn("e4");
    EXPECT_EQ(message(), "Black needs exactly one king");
    // The start button says the same and keeps the panel closed.
    press(kStartButton);
    EXPECT_FALSE(editor()->optionsPanelOpen);
    EXPECT_EQ(message(), "Black needs exactly one king");
    pick('k');
    tapOn("e8");
    EXPECT_EQ(message(), "White has too many pieces of one kind");
    tapOn("e4");  // the second queen off
    EXPECT_EQ(message(), "");
    press(kStartButton);
    EXPECT_TRUE(editor()->optionsPanelOpen);
    EXPECT_TRUE(editor()->optionsPanel->isVisible());
    EXPECT_TRUE(editor()->dimLayer->isVisible());
    press(kClearButton);
    EXPECT_EQ(message(), "Black needs exactly one king");
    press(kInitButton);
    EXPECT_EQ(message(), "");
}

// A side not to move in check is told at once and again when the side to move changes.
TEST_F(EditorTest, TheMessageLineFollowsTheSideToMove) {
    EditBoard* e = openEditor("4k3/8/8/8/4R3/8/8/4K3 b - - 0 1");
    EXPECT_EQ(message(), "");
    press(kStartButton);
    tapControl(EditBoard::kWhiteMovesTag);
    EXPECT_TRUE(e->whiteToMove);
    EXPECT_EQ(message(), "Black is in check, so Black must be to move");
    tapControl(EditBoard::kBlackMovesTag);
    EXPECT_EQ(message(), "");
}

TEST_F(EditorTest, ClearAndInitChangeTheBoardAndStoreNothingUntilLeaving) {
    EditBoard* e = openEditor("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    press(kInitButton);
    EXPECT_EQ(pieceSprites(), 32);
    EXPECT_EQ(e->whiteCount, "112228");
    EXPECT_TRUE(e->whiteToMove);
    EXPECT_TRUE(e->setup.castleWhiteKing && e->setup.castleBlackQueen);
    EXPECT_EQ(stored("editsave"), "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    // The panel's radios still show what was read when the screen was built.
    EXPECT_EQ(control(EditBoard::kBlackMovesTag)->selectedIndex(), 0);

    press(kClearButton);
    EXPECT_EQ(pieceSprites(), 0);
    EXPECT_EQ(e->blackCount, "000000");
    EXPECT_TRUE(e->whiteToMove);
    EXPECT_EQ(stored("editsave"), "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    Director::shared().handleBackKey();
    Director::shared().tick(1.f / 60);
    // Leaving by the back key is what writes the edit, here the empty board with no castling
    // rights.
    EXPECT_EQ(stored("editsave"), "8/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(sound.count("effect button.wav"), 1);
    EXPECT_EQ(editor(), nullptr);
}

// Of the stored fields, the side to move and the half-move clock survive (12), the move number 30
// becomes 1, and the en passant square is read into the setup but written back as "-", because
// only the panel's choice is written.
TEST_F(EditorTest, AStoredGameTextIsReadAndWrittenBackWithTheEditorsCounters) {
    EditBoard* e = openEditor("4k3/8/8/8/4Pp2/8/8/4K3 b - e3 12 30");
    EXPECT_EQ(e->setup.halfMoveClock, 12);
    EXPECT_EQ(e->setup.fullMoveNumber, 1);
    EXPECT_EQ(e->setup.enPassant, "e3");
    EXPECT_EQ(e->setup.colour, "black");
    EXPECT_FALSE(e->whiteToMove);
    // The en passant choice is the editor's own and starts at none.
    EXPECT_EQ(e->enPassantChoice, editor::kNoEnPassant);
    tapAndFrame(e->mainMenu->children()[0]->position());  // home
    EXPECT_EQ(stored("editsave"), "4k3/8/8/8/4Pp2/8/8/4K3 b - - 12 1");
}

TEST_F(EditorTest, AStoredEditThatCannotBeReadGivesTheStartPosition) {
    for (const char* bad :
         {"", "garbage", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1",
          "8/8/8/8/8/8/8/9 w - - 0 1", "xyz/8/8/8/8/8/8/8 w - - 0 1"}) {
        SCOPED_TRACE(bad);
        Preferences::shared().setString("editsave", bad);
        LogCapture log;
        EditBoard* e = openEditor();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(pieceSprites(), 32);
        EXPECT_EQ(e->whiteCount, "112228");
        EXPECT_EQ(e->toFen(), chess::START_FEN);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines[0], std::string("stored edit rejected, start position: ") + bad);
    }
}

TEST_F(EditorTest, ThePanelsControlsSetSideCastlingAndEnPassant) {
    EditBoard* e = openEditor("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq - 0 1");
    press(kStartButton);
    ASSERT_TRUE(e->optionsPanelOpen);
    // The toggles do not agree on their indexes: a side radio is chosen at 0, while castling and
    // en passant options are on at 1.
    EXPECT_EQ(control(EditBoard::kWhiteMovesTag)->selectedIndex(), 0);
    EXPECT_EQ(control(EditBoard::kBlackMovesTag)->selectedIndex(), 1);
    for (int tag : {105, 106, 107, 108}) EXPECT_EQ(control(tag)->selectedIndex(), 1) << tag;
    EXPECT_EQ(control(editor::kNoEnPassant)->selectedIndex(), 1);

    tapControl(EditBoard::kBlackMovesTag);
    EXPECT_FALSE(e->whiteToMove);
    EXPECT_EQ(control(EditBoard::kWhiteMovesTag)->selectedIndex(), 1);
    EXPECT_EQ(control(EditBoard::kBlackMovesTag)->selectedIndex(), 0);
    tapControl(EditBoard::kWhiteMovesTag);
    EXPECT_TRUE(e->whiteToMove);

    // The left column holds Black's rights.
    tapControl(EditBoard::kBlackKingSideTag);
    EXPECT_FALSE(e->setup.castleBlackKing);
    EXPECT_EQ(control(EditBoard::kBlackKingSideTag)->selectedIndex(), 0);
    tapControl(EditBoard::kWhiteQueenSideTag);
    EXPECT_FALSE(e->setup.castleWhiteQueen);

    tapControl(4);
    EXPECT_EQ(e->enPassantChoice, 4);
    EXPECT_EQ(control(4)->selectedIndex(), 1);
    EXPECT_EQ(control(editor::kNoEnPassant)->selectedIndex(), 0);
    // Black's king side and White's queen side were switched off, so "KQkq" becomes "Kq". Option 4
    // is the d file, and with White to move the target lies on the sixth rank: d6.
    EXPECT_EQ(e->toFen(), "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 0 1");
    // The chosen option tapped again shows none chosen; the choice stays.
    tapControl(4);
    EXPECT_EQ(control(4)->selectedIndex(), 0);
    EXPECT_EQ(e->enPassantChoice, 4);
    EXPECT_EQ(e->toFen(), "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 0 1");
    // A touch inside the panel off its controls keeps it open.
    tap(e->optionsPanel->position());
    EXPECT_TRUE(e->optionsPanelOpen);
}

// A box is ticked exactly where the position gets the right, and the game starts with
// what the boxes show.
TEST_F(EditorTest, TheCastlingBoxesShowTheRightsThePositionGets) {
    EditBoard* e = openEditor();
    auto boxesAgreeWithTheText = [&] {
        const std::string fen = e->toFen();
        const std::string rights =
            fen.substr(fen.find(' ') + 3, fen.find(' ', fen.find(' ') + 3) - fen.find(' ') - 3);
        struct Box {
            int tag;
            char letter;
        };
        for (const Box& b :
             {Box{EditBoard::kWhiteKingSideTag, 'K'}, Box{EditBoard::kWhiteQueenSideTag, 'Q'},
              Box{EditBoard::kBlackKingSideTag, 'k'}, Box{EditBoard::kBlackQueenSideTag, 'q'}})
            EXPECT_EQ(control(b.tag)->selectedIndex() == 1,
                      rights.find(b.letter) != std::string::npos)
                << b.letter << " in " << fen;
        return rights;
    };
    EXPECT_EQ(boxesAgreeWithTheText(), "KQkq");
    // The board emptied and a king and two rooks put back: no right comes back by itself.
    press(kClearButton);
    EXPECT_EQ(boxesAgreeWithTheText(), "-");
    pick('K');
    tapOn("e1");
    pick('R');
    tapOn("a1");
    tapOn("h1");
    pick('k');
    tapOn("e8");
    press(kStartButton);
    ASSERT_TRUE(e->optionsPanelOpen);
    EXPECT_EQ(boxesAgreeWithTheText(), "-");
    tapControl(EditBoard::kWhiteKingSideTag);
    tapControl(EditBoard::kWhiteQueenSideTag);
    EXPECT_EQ(boxesAgreeWithTheText(), "KQ");
    // Black's king has no rook: its boxes stay off.
    tapControl(EditBoard::kBlackKingSideTag);
    tapControl(EditBoard::kBlackQueenSideTag);
    EXPECT_EQ(boxesAgreeWithTheText(), "KQ");
    // Each box sits under its side's radio.
    EXPECT_EQ(control(EditBoard::kWhiteKingSideTag)->position().x,
              control(EditBoard::kWhiteMovesTag)->position().x);
    EXPECT_EQ(control(EditBoard::kBlackQueenSideTag)->position().x,
              control(EditBoard::kBlackMovesTag)->position().x);
    tap({e->winSize.width / 2, 0.95f * e->winSize.height});  // closes the panel
    tapOn("a1");
    EXPECT_EQ(boxesAgreeWithTheText(), "K");
    press(kStartButton);
    play(true);
    ASSERT_EQ(standInScreen(), "game");
    EXPECT_EQ(runningStandIn()->setup.fen, "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
}

TEST_F(EditorTest, ThePanelSpeaksTheChosenLanguage) {
    Preferences::shared().setInteger("language", 1);
    EditBoard* e = openEditor();
    std::vector<std::string> captions;
    for (auto& c : e->optionsPanel->children())
        if (auto* l = dynamic_cast<Label*>(c.get())) captions.push_back(l->string());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "\u65e0"), captions.end());  // "none"
    EXPECT_EQ(std::find(captions.begin(), captions.end(), "none"), captions.end());
}

TEST_F(EditorTest, ATouchOutsideThePanelClosesItAndGoesOnToTheBoard) {
    EditBoard* e = openEditor("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    pick('N');
    press(kStartButton);
    ASSERT_TRUE(e->optionsPanelOpen);
    // Makes sure that a8 lies outside the panel; otherwise the tap would prove nothing about
    // closing it.
    ASSERT_FALSE(e->optionsPanel->boundingBox().contains(point("a8")));
    tapOn("a8");
    EXPECT_FALSE(e->optionsPanelOpen);
    EXPECT_FALSE(e->optionsPanel->isVisible());
    EXPECT_FALSE(e->dimLayer->isVisible());
    EXPECT_EQ(on("a8"), 'N');
}

TEST_F(EditorTest, ClearWithThePanelOpenLeavesThePlayButtonsWithoutEffect) {
    EditBoard* e = openEditor();
    press(kStartButton);
    press(kClearButton);
    EXPECT_TRUE(e->optionsPanelOpen);
    EXPECT_EQ(pieceSprites(), 0);
    EXPECT_EQ(message(), "Black needs exactly one king");
    play(true);
    EXPECT_EQ(editor(), e);
    EXPECT_EQ(message(), "Black needs exactly one king");
    EXPECT_EQ(stored("editsave"), "8/8/8/8/8/8/8/8 w - - 0 1");
}

TEST_F(EditorTest, ThePlayButtonsRefuseAPositionWhoseSideNotToMoveIsInCheck) {
    struct Case {
        const char* stored;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"4k3/8/8/8/4R3/8/8/4K3 w - - 0 1", "Black is in check, so Black must be to move"},
          Case{"4k3/8/8/8/1b6/8/8/4K3 b - - 0 1", "White is in check, so White must be to move"}}) {
        SCOPED_TRACE(c.stored);
        EditBoard* e = openEditor(c.stored);
        press(kStartButton);
        for (bool white : {true, false}) {
            play(white);
            EXPECT_EQ(editor(), e);
            EXPECT_EQ(message(), c.refusal);
        }
        // Read with the panel open, not dimmed behind it.
        EXPECT_GT(e->getChildByTag(EditBoard::kMessageTag)->zOrder(), e->dimLayer->zOrder());
        EXPECT_GT(e->getChildByTag(EditBoard::kMessageTag)->zOrder(), e->optionsPanel->zOrder());
        EXPECT_EQ(stored("editsave"), c.stored);
        // The other side to move is fine.
        tapControl(e->whiteToMove ? EditBoard::kBlackMovesTag : EditBoard::kWhiteMovesTag);
        play(true);
        ASSERT_EQ(standInScreen(), "game");
        EXPECT_EQ(runningStandIn()->setup.mode, 3);
    }
}

// A tap never puts a pawn there, but a stored edit may hold one.
TEST_F(EditorTest, ThePlayButtonsRefuseAStoredEditWithAPawnOnTheFirstOrLastRank) {
    for (const char* stored :
         {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "p3k3/8/8/8/8/8/8/4K3 b - - 0 1"}) {
        SCOPED_TRACE(stored);
        EditBoard* e = openEditor(stored);
        press(kStartButton);
        for (bool white : {true, false}) {
            play(white);
            EXPECT_EQ(editor(), e);
            EXPECT_EQ(message(), "A pawn cannot stand on the first or last rank");
        }
    }
}
