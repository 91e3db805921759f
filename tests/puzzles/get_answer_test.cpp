/*
 * Checks how ChooseScene::GetAnswer turns a puzzle number and a set into a ChessBoard record, read
 * from the set's mate file through the resource search paths. Each test writes its files in their
 * stored form to a temporary folder first. When the line or the file is missing, the record still
 * carries the number, the set and mode 2, and the empty fen alone marks the failure.
 */
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "puzzles/choose_scene.h"
#include "puzzles/puzzle_file.h"
#include "tests/fixtures/test_files.h"

namespace {

// Three different positions, so that a neighbouring line read by mistake shows up; puzzle n is
// kFens[n - 1].
const std::vector<std::string> kFens = {
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 2 3",
    "8/8/8/8/8/5k2/4q3/6K1 b - - 0 1",
};

// The stored form of a file holding `fens`, each line ended by a line feed.
std::string storedFile(const std::vector<std::string>& fens) {
    std::string text;
    // The result of scrambleLine is dereferenced unchecked, so only lines it accepts may be passed
    // in.
    for (const std::string& fen : fens)
        text += *puzzle::scrambleLine(puzzle::plainLine(fen)) + "\n";
    return text;
}

class GetAnswerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("common/mate11.txt", storedFile(kFens));
        // A last line without its line feed is no puzzle.
        dir.write("common/mate12.txt",
                  storedFile({kFens[0]}) + *puzzle::scrambleLine(puzzle::plainLine(kFens[1])));
        // Nothing is written under "hd", so the files must be found through the second path.
        platform::Resources::shared().setSearchPaths({dir.file("hd"), dir.file("common")});
    }
    // The resources are shared by the whole process, so the paths into this test's folder must not
    // outlive it.
    void TearDown() override { platform::Resources::shared().setSearchPaths({}); }
    TempDir dir;
};

TEST_F(GetAnswerTest, PuzzleNIsLineNOfItsSetsFile) {
    for (int n = 1; n <= 3; ++n) {
        ChessBoard record = ChooseScene::GetAnswer(n, 11);
        EXPECT_EQ(record.fen, kFens[n - 1]) << n;
        ChessBoard expected;
        expected.puzzleNo = n;
        expected.puzzleSet = 11;
        expected.mode = 2;
        expected.fen = kFens[n - 1];
        EXPECT_EQ(record, expected) << n;  // nothing else is set: colour and en passant empty
    }
    EXPECT_EQ(ChooseScene::GetAnswer(1, 12).fen, kFens[0]);
}

TEST_F(GetAnswerTest, ALinesMovesStayOutOfTheRecordsFenAndMakeItsSolution) {
    dir.write("common/mate14.txt", storedFile({kFens[0] + " d1d8"}));
    EXPECT_EQ(ChooseScene::GetAnswer(1, 14).fen, kFens[0]);
    // The solution keeps the whole line, position and moves, while the fen stops before the first
    // move.
    EXPECT_EQ(ChooseScene::GetAnswer(1, 14).solution, kFens[0] + " d1d8");
}

// Each stored with a right checksum: only the rules of chess find the fault.
TEST_F(GetAnswerTest, ALineTheRulesRefuseGivesAnEmptyFenAndALogLine) {
    // The last case needs the moves played in turn: after d1d8 the rook checks along the eighth
    // rank, and h8 lies on it too.
    struct Case {
        std::string line, why;
    } cases[] = {
        {"KKKKKKKK/K7/8/8/8/8/8/k7 w - - 0 1", "white must have exactly one king"},
        {"6k1/8/8/8/8/8/8/P5K1 w - - 0 1", "pawn on the first or last rank"},
        {kFens[0] + " d1d9", "move 1 (d1d9) is not legal there"},
        {kFens[0] + " d1d8 g8h8", "move 2 (g8h8) is not legal there"},
    };
    for (const Case& c : cases) {
        dir.write("common/mate14.txt", storedFile({c.line}));
        // A new capture for each case, so the last line logged belongs to this call.
        LogCapture log;
        ChessBoard record = ChooseScene::GetAnswer(1, 14);
        EXPECT_EQ(record.fen, "") << c.line;
        ASSERT_FALSE(log.lines.empty()) << c.line;
        EXPECT_NE(log.lines.back().find("puzzle 1 of set 14 cannot be started: "),
                  std::string::npos);
        EXPECT_NE(log.lines.back().find(c.why), std::string::npos) << log.lines.back();
    }
}

TEST_F(GetAnswerTest, ANumberWithoutItsLineGivesAnEmptyFen) {
    // Below the first line, one past the last of three, far past it, and the unended second line
    // of set 12.
    struct Case {
        int puzzle, set;
    } cases[] = {{0, 11}, {-3, 11}, {4, 11}, {1000, 11}, {2, 12}};
    for (const Case& c : cases) {
        ChessBoard record = ChooseScene::GetAnswer(c.puzzle, c.set);
        EXPECT_EQ(record.fen, "") << c.puzzle << " of " << c.set;
        EXPECT_EQ(record.puzzleNo, c.puzzle);
        EXPECT_EQ(record.puzzleSet, c.set);
        EXPECT_EQ(record.mode, 2);
    }
}

TEST_F(GetAnswerTest, AMissingOrUnreadableFileGivesAnEmptyFenAndALogLine) {
    // Writing a file beneath it makes mate13.txt a folder: the name exists but cannot be read as a
    // file. Set 2 has nothing by that name.
    dir.write("common/mate13.txt/inside", "a folder where the file should be");
    for (int set : {2, 13}) {
        LogCapture log;
        ChessBoard record = ChooseScene::GetAnswer(1, set);
        EXPECT_EQ(record.fen, "");
        EXPECT_EQ(record.mode, 2);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.back(), "puzzle 1 of set " + std::to_string(set) + ": mate" +
                                        std::to_string(set) + ".txt cannot be read");
    }
}

TEST_F(GetAnswerTest, RepeatedReadsGiveIdenticalRecords) {
    ChessBoard first = ChooseScene::GetAnswer(2, 11);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ChooseScene::GetAnswer(2, 11), first);
    // Each call reads the file anew.
    dir.write("common/mate11.txt", storedFile({kFens[2], kFens[0]}));
    EXPECT_EQ(ChooseScene::GetAnswer(2, 11).fen, kFens[0]);
}

}  // namespace
