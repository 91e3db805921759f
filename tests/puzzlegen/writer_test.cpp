// The set files: easier puzzles first by the documented measure, stored as the app reads
// them, and no file written while a set is short unless asked for.
#include "tools/puzzlegen/writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/test_files.h"
#include "tools/puzzlegen/checker.h"

namespace {

using namespace puzzlegen;
namespace fs = std::filesystem;

// Each FEN is the letter of its expected place. Puzzle a leads by its length of 1 despite depth
// 30, e follows d because 9 is deeper than 4, and d follows c by its longer solution. Puzzles b
// and c differ only in FEN and go in as c, b, so keeping the input order on a tie would fail.
TEST(Writer, MatesOrderByLengthThenSettledDepthThenSolutionLength) {
    std::vector<Puzzle> p = {
        {2, 0, "f", "a b c d e", 3, 5}, {2, 0, "e", "a b c", 2, 9}, {2, 0, "d", "a b c d e", 2, 4},
        {2, 0, "c", "a b c", 2, 4},     {2, 0, "b", "a b c", 2, 4}, {2, 0, "a", "a", 1, 30},
    };
    orderByDifficulty(p);
    std::string order;
    for (const Puzzle& x : p) order += x.fen;
    EXPECT_EQ(order, "abcdef");
}

TEST(Writer, TacticsOrderBySettledDepthThenSolutionLength) {
    std::vector<Puzzle> p = {
        {4, 0, "c", "a b c d", 0, 12}, {4, 0, "b", "a b c d e f", 0, 3}, {4, 0, "a", "a b", 0, 3}};
    // At equal depth 3 the two-move line goes before the six-move one; c comes last with depth 12
    // although its line is shorter than b's.
    orderByDifficulty(p);
    EXPECT_EQ(p[0].fen + p[1].fen + p[2].fen, "abc");
}

TEST(Writer, ShortSetsAreRefusedUnlessPartialFilesAreAskedFor) {
    TempDir temp;
    const fs::path dir = temp.path();
    std::vector<Puzzle> p = {{30, 0, "8/8/8/8/8/8/8/K6k w - - 0 1", "a1a2", 0, 3},
                             {30, 0, "8/8/8/8/8/8/8/K5k1 w - - 0 1", "a1a2", 0, 2}};
    std::string error;
    EXPECT_FALSE(writeSetFiles(p, dir.string(), false, error));
    EXPECT_NE(error.find("set 30 holds 2 of 100"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "mate30.txt"));
    error.clear();
    EXPECT_TRUE(writeSetFiles(p, dir.string(), true, error));
    SetLines stored;
    ASSERT_TRUE(readSetFile(dir.string(), 30, stored));
    EXPECT_EQ(stored.lines, (std::vector<std::string>{"8/8/8/8/8/8/8/K5k1 w - - 0 1 a1a2",
                                                      "8/8/8/8/8/8/8/K6k w - - 0 1 a1a2"}));
    EXPECT_FALSE(fs::exists(dir / "mate1.txt"));  // no puzzles yet, no file
}

TEST(Writer, SetsWithANearCopyOrAPlainRecaptureAreNotWritten) {
    // A back-rank mate and the same two plies on by a pawn's move; a knight taken back after
    // it took; and a knight won from level, which is fine.
    const Puzzle mate{1, 0, "6k1/5ppp/8/8/8/8/7P/R5K1 w - - 0 1", "a1a8", 1, 1};
    const Puzzle twoPliesOn{2, 1, "7k/5ppp/8/8/8/7P/8/R5K1 w - - 0 2", "a1a8", 1, 1};
    const Puzzle recapture{24, 2, "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 0, 1};
    const Puzzle won{24, 3, "4k3/8/8/3n4/4P3/8/8/1N2K3 w - - 0 1", "e4d5", 0, 1};
    struct Case {
        std::vector<Puzzle> puzzles;
        std::string fault;  // empty when the files are written
    } cases[] = {
        {{mate, won}, ""},
        {{mate, twoPliesOn, won}, "set 2, puzzle 1 is near set 1, puzzle 1"},
        {{mate, recapture, won}, "set 24, puzzle 2: its first move is a plain recapture"},
    };
    for (const Case& c : cases) {
        TempDir temp;
        std::string error;
        EXPECT_EQ(writeSetFiles(c.puzzles, temp.path(), true, error), c.fault.empty()) << error;
        EXPECT_EQ(fs::exists(temp.file("mate1.txt")), c.fault.empty());
        if (!c.fault.empty()) {
            EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        }
    }
}

}  // namespace
