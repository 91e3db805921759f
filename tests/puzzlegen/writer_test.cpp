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

}  // namespace
