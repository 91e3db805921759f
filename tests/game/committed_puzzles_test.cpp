// The committed puzzles as the chooser hands them to the game screen: the whole app.
#include "puzzle_line_fixture.h"
#include "puzzles/choose_scene.h"
#include "puzzles/puzzle_line.h"

namespace {

// The first puzzle of every set, as the chooser opens it from the committed file: its line's
// moves, the defences played by the line, and "correct" after exactly the line's plies.
TEST_F(PuzzleLineTest, APuzzleOfEverySetIsSolvedInItsLinesLength) {
    for (int set :
         {1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}) {
        SCOPED_TRACE("set " + std::to_string(set));
        const ChessBoard record = ChooseScene::GetAnswer(1, set);
        const std::optional<puzzle::Line> line = puzzle::parseLineText(record.solution);
        ASSERT_TRUE(line);
        ASSERT_FALSE(line->steps.empty());
        GameScene* g = open(record);
        ASSERT_TRUE(g->state().hasPuzzleLine());
        for (size_t ply = 0; ply < line->steps.size(); ply += 2) {
            ASSERT_EQ(g->state().phase(), game::Phase::UserToMove) << ply;
            move(line->steps[ply].move);
            if (ply + 1 < line->steps.size()) {
                EXPECT_EQ(g->state().phase(), game::Phase::EngineThinking) << ply;
                step(1);
            }
        }
        EXPECT_EQ(g->state().records().size(), line->steps.size());
        EXPECT_TRUE(g->state().puzzleSolved());
        const int tag = line->mates ? GameScene::kResultTag : GameScene::kPuzzlePanelTag;
        EXPECT_EQ(message(tag), "Correct!");
        EXPECT_TRUE(ticked(1, set));
        EXPECT_FALSE(retried(1, set));
        EXPECT_EQ(done(set), 1);
        EXPECT_FALSE(engineSearched());
    }
}

}  // namespace
