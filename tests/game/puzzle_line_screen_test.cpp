// A puzzle on the game screen along its proven line: the wrong move said and taken back,
// the line's defence played without a search, "correct" with next and play on, the solution played
// out, and the marks: ticked only when solved, counted once.
#include "puzzle_line_fixture.h"

namespace {

// Mate in 1 No. 1 of its set: Qg7#; Bc7 is a wrong try.
const std::string kMateInOne = "1B3Q2/5p1k/4bKp1/6P1/n3p3/4P3/5P2/8 w - - 16 70";
// Mate in 3: 1...Qxb8 2.h6 e4+ 3.Kh3 Qbh2#.
const std::string kMateInThree = "1Q2k3/3p1n2/8/4p2P/8/6K1/4q3/1q6 b - - 0 50";
const std::string kMateInThreeLine = "b1b8 h5h6 e5e4/b8b4 g3h3 b8h2";
// Forks No. 1: 1...Nd2 2.Nd3 Nxf1.
const std::string kFork = "1r1q1rk1/1pp1npbp/p5p1/3p1p2/2PPn3/PP2PQ2/1B1N1PPP/2R1NRK1 b - - 8 14";

TEST_F(PuzzleLineTest, AWrongMoveIsSaidTakenBackAndTheRightOneSolvesThePuzzle) {
    GameScene* g = openPuzzle(kMateInOne, "f8g7");
    move("b8c7");
    EXPECT_EQ(letter("c7"), 'B');  // the wrong move stands on the board
    EXPECT_EQ(g->state().phase(), game::Phase::PuzzleWrong);
    // Its squares are marked in a colour of their own, the check's red.
    auto highlightColour = [g](int tag) { return g->getChildByTag(tag)->color(); };
    const Color3B untinted{255, 255, 255};
    const Color3B red = g->getChildByTag(GameScene::kCheckTag)->color();
    EXPECT_EQ(highlightColour(GameScene::kHighlightFromTag), red);
    EXPECT_EQ(highlightColour(GameScene::kHighlightToTag), red);
    EXPECT_NE(red, untinted);
    EXPECT_EQ(labelText(GameScene::kStatusTag), "Not the solution");
    EXPECT_EQ(message(GameScene::kPuzzlePanelTag), "Not the solution");
    EXPECT_EQ(captions(GameScene::kPuzzlePanelTag),
              (std::vector<std::string>{"Retry", "Solution"}));
    step(2);
    EXPECT_FALSE(engineSearched());  // no reply to a wrong move
    EXPECT_FALSE(ticked(1, 1));

    press(GameScene::kPuzzlePanelTag, "Retry");
    EXPECT_EQ(letter("b8"), 'B');
    EXPECT_EQ(letter("c7"), 0);
    EXPECT_EQ(g->getChildByTag(GameScene::kPuzzlePanelTag), nullptr);
    EXPECT_EQ(labelText(GameScene::kStatusTag), "White to move");

    move("f8g7");
    EXPECT_EQ(message(GameScene::kResultTag), "Correct!");
    EXPECT_EQ(highlightColour(GameScene::kHighlightFromTag), untinted);
    EXPECT_EQ(highlightColour(GameScene::kHighlightToTag), untinted);
    EXPECT_TRUE(ticked(1, 1));
    EXPECT_EQ(done(1), 1);
    EXPECT_TRUE(retried(1, 1));  // solved, but after a wrong try
}

TEST_F(PuzzleLineTest, APuzzleSolvedAgainIsCountedOnce) {
    for (int round = 0; round < 2; ++round) {
        openPuzzle(kMateInOne, "f8g7");
        move("f8g7");
        EXPECT_EQ(message(GameScene::kResultTag), "Correct!") << round;
    }
    EXPECT_EQ(done(1), 1);
    EXPECT_TRUE(ticked(1, 1));
    EXPECT_FALSE(retried(1, 1));
    // Solved again after a wrong try: the count stays, and so does the clean mark.
    openPuzzle(kMateInOne, "f8g7");
    move("b8c7");
    press(GameScene::kPuzzlePanelTag, "Retry");
    move("f8g7");
    EXPECT_EQ(done(1), 1);
    EXPECT_FALSE(retried(1, 1));
}

// Undo is the retry too; the engine is never asked in a line's puzzle.
TEST_F(PuzzleLineTest, TheLinesDefenceIsPlayedWithoutASearchAndUndoRetries) {
    GameScene* g = openPuzzle(kMateInThree, kMateInThreeLine, 3);
    move("b1b8");
    EXPECT_EQ(labelText(GameScene::kStatusTag), "White is thinking");
    step(1);
    EXPECT_EQ(letter("h6"), 'P');  // the line's defence
    EXPECT_EQ(labelText(GameScene::kStatusTag), "Black to move");
    move("e2e1");  // a check that lets the king out
    EXPECT_EQ(g->state().phase(), game::Phase::PuzzleWrong);
    g->backStepCallBack(nullptr);  // undo: the retry
    EXPECT_EQ(letter("e2"), 'q');
    EXPECT_EQ(g->state().phase(), game::Phase::UserToMove);
    EXPECT_EQ(g->getChildByTag(GameScene::kPuzzlePanelTag), nullptr);
    move("e5e4");
    step(1);
    EXPECT_EQ(letter("h3"), 'K');
    move("b8h2");
    EXPECT_EQ(message(GameScene::kResultTag), "Correct!");
    EXPECT_FALSE(engineSearched());
    EXPECT_TRUE(ticked(1, 3));
    EXPECT_TRUE(retried(1, 3));
}

TEST_F(PuzzleLineTest, TheSolutionIsPlayedOutAndThePuzzleStaysUnsolved) {
    GameScene* g = openPuzzle(kMateInThree, kMateInThreeLine, 3);
    move("b1b8");
    step(1);
    move("e2e1");
    press(GameScene::kPuzzlePanelTag, "Solution");
    EXPECT_EQ(letter("e2"), 'q');  // the wrong move goes first
    EXPECT_EQ(g->state().phase(), game::Phase::ShowingSolution);
    EXPECT_EQ(labelText(GameScene::kStatusTag), "Solution");
    step(5);
    EXPECT_EQ(letter("e4"), 'p');
    EXPECT_EQ(letter("h3"), 'K');
    EXPECT_EQ(letter("h2"), 'q');
    EXPECT_EQ(message(GameScene::kResultTag), "That was the solution");
    EXPECT_FALSE(ticked(1, 3));
    EXPECT_EQ(done(3), 0);
    // Opened again and solved, it is solved after a wrong try all the same.
    openPuzzle(kMateInThree, kMateInThreeLine, 3);
    move("b1b8");
    step(1);
    move("e5e4");
    step(1);
    move("b8h2");
    EXPECT_EQ(message(GameScene::kResultTag), "Correct!");
    EXPECT_TRUE(ticked(1, 3));
    EXPECT_TRUE(retried(1, 3));
}

// A tactic's line ends on the material won: "correct", then next, or play on against the
// engine from there.
TEST_F(PuzzleLineTest, AfterATacticsSolutionTheUserMayPlayOnAgainstTheEngine) {
    GameScene* g = openPuzzle(kFork, "e4d2 e1d3 d2f1", 21);
    move("e4d2");
    step(1);
    EXPECT_EQ(letter("d3"), 'N');
    move("d2f1");
    EXPECT_EQ(g->state().phase(), game::Phase::PuzzleSolved);
    EXPECT_EQ(message(GameScene::kPuzzlePanelTag), "Correct!");
    EXPECT_EQ(captions(GameScene::kPuzzlePanelTag),
              (std::vector<std::string>{"Next", "Play on", "Back"}));
    EXPECT_TRUE(ticked(1, 21));
    EXPECT_FALSE(engineSearched());
    press(GameScene::kPuzzlePanelTag, "Play on");
    EXPECT_EQ(g->getChildByTag(GameScene::kPuzzlePanelTag), nullptr);
    EXPECT_TRUE(g->engineBusy());
    EXPECT_NE(sentOnce("go depth").find("moves e4d2 e1d3 d2f1\nd\ngo depth"), std::string::npos);
}

// Whatever ends a puzzle but its solution ticks nothing: a loss, a draw, a stalemate.
TEST_F(PuzzleLineTest, ALossOrADrawTicksNothing) {
    for (int code : {game::kUserLoses, game::kDraw}) {
        GameScene* g = openPuzzle(kMateInOne, "f8g7");
        g->gameResult(code);
        EXPECT_NE(message(GameScene::kResultTag), "Correct!") << code;
        EXPECT_FALSE(ticked(1, 1)) << code;
        EXPECT_EQ(done(1), 0) << code;
    }
    // A stalemate by the user's move is a wrong move, not a draw that ticks.
    GameScene* g = openPuzzle("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "f1f8", 2);
    move("f1f7");
    EXPECT_EQ(g->state().phase(), game::Phase::PuzzleWrong);
    EXPECT_FALSE(ticked(1, 2));
    EXPECT_EQ(done(2), 0);
}

// A puzzle without a line (a file of the older form) is solved by winning it; a loss is no
// solution.
TEST_F(PuzzleLineTest, APuzzleWithoutALineIsTickedOnlyForAWin) {
    ChessBoard record;
    record.mode = 2;
    record.puzzleNo = 3;
    record.puzzleSet = 12;
    record.fen = "6k1/5ppp/8/8/8/8/8/R5K1 b - - 0 1";
    open(record)->gameResult(game::kUserLoses);
    EXPECT_FALSE(ticked(3, 12));
    open(record)->gameResult(game::kUserWins);
    EXPECT_EQ(message(GameScene::kResultTag), "Correct!");
    EXPECT_TRUE(ticked(3, 12));
    EXPECT_EQ(done(12), 1);
}

// A record whose line the rules refuse, or that belongs to another position, plays the
// position without it, and no move of it is taken for the solution.
TEST_F(PuzzleLineTest, ALineTheRulesRefuseIsNotUsed) {
    for (const std::string& moves :
         {std::string("f8f1"), std::string("f8g7 h7h8 \x01"), std::string("e4d2 e1d3 d2f1")}) {
        ChessBoard record;
        record.mode = 2;
        record.puzzleNo = 1;
        record.puzzleSet = 1;
        record.fen = kMateInOne;
        record.solution = (moves[0] == 'e' ? kFork : kMateInOne) + " " + moves;
        GameScene* g = open(record);
        EXPECT_FALSE(g->state().hasPuzzleLine()) << moves;
        move("b8c7");
        EXPECT_NE(g->state().phase(), game::Phase::PuzzleWrong) << moves;
        EXPECT_FALSE(ticked(1, 1)) << moves;
    }
}

}  // namespace
