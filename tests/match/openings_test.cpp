/*
 * Reads opening lists from small files written for the test and checks what comes back in the
 * list, the error text and the return value. A refused line makes the whole read fail, while a
 * missing file or one without positions counts as a successful read of nothing.
 */
#include "tools/match/openings.h"

#include <gtest/gtest.h>

#include "tests/fixtures/test_files.h"

namespace {

// The first position ends in a Windows line break, which must not stay in the text. The second has
// EPD operations in place of counters, so they are dropped and "0 1" is filled in.
TEST(OpeningsTest, ReadsFenAndEpdLinesWithTheirCounters) {
    TempDir dir;
    const std::string path = dir.write("openings.txt",
                                       "# a comment\n"
                                       "\n"
                                       "4k3/8/8/8/8/8/8/4K3 b - - 7 40\r\n"
                                       "4k3/8/8/8/8/8/8/R3K3 w Q - bm Ra8+; id \"x\";\n");
    std::vector<std::string> fens;
    std::string error;
    ASSERT_TRUE(match::readOpenings(path, fens, error)) << error;
    EXPECT_EQ(fens, (std::vector<std::string>{"4k3/8/8/8/8/8/8/4K3 b - - 7 40",
                                              "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"}));
}

// A line the rules refuse stops the reading: no game should start from the start position
// in its place.
TEST(OpeningsTest, RefusedLineIsNamedAndGivesNoOpenings) {
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"nine ranks", "8/8/8/8/8/8/8/8/4K2k w - - 0 1"},
        {"no kings", "8/8/8/8/8/8/8/8 w - - 0 1"},
        {"side to move", "4k3/8/8/8/8/8/8/4K3 x - - 0 1"},
        {"words", "e4 e5 Nf3"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write(
            "openings.txt", std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 1\n# note\n") + c.line + "\n");
        std::vector<std::string> fens{"left alone"};
        std::string error;
        EXPECT_FALSE(match::readOpenings(path, fens, error)) << c.name;
        EXPECT_EQ(fens, std::vector<std::string>{"left alone"}) << c.name;
        EXPECT_NE(error.find(path + " line 3: "), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.name << ": " << error;
    }
}

TEST(OpeningsTest, MissingOrEmptyFileGivesNone) {
    TempDir dir;
    for (const std::string& path : {dir.file("missing.txt"), dir.write("empty.txt", "# only\n")}) {
        std::vector<std::string> fens;
        std::string error;
        // True does not mean that openings were found, so a caller who needs one has to look at
        // the list.
        EXPECT_TRUE(match::readOpenings(path, fens, error)) << path;
        EXPECT_TRUE(fens.empty()) << path;
    }
}

}  // namespace
