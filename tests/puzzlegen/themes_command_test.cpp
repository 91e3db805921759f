// The theme rules as a command: lines of "FEN;moves" in, each line with its themes out.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/fixtures/test_files.h"

namespace {

TEST(ThemesCommand, PrintsEachLineWithItsThemesAndMarksLinesItCannotRead) {
    TempDir temp;
    std::string input = temp.write("lines.txt",
                                   "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1;a1a8\n"
                                   "# a comment\n"
                                   "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1;a1a9\n");
    std::string command = std::string(CHESS_BIN_DIR) + "/puzzlegen themes < " + input + " 2>&1";
    std::FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, out)) text += buf;
    int status = pclose(out);
    EXPECT_EQ(text,
              "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1;a1a8;mate backRankMate endgame\n"
              "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1;a1a9;?\n");
    EXPECT_NE(status, 0);  // a line it could not read
}

}  // namespace
