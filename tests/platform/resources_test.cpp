/*
 * Checks how a resource name becomes a full path and then file contents, using real files in a
 * temporary folder that is new for each test. The fixture puts one name in two folders and another
 * file outside both, so results show the search order and its limits. A failed lookup yields an
 * empty path, a failed read yields no value.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include "tests/fixtures/test_files.h"

using platform::Resources;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("hd/board.png", "hd board");
        dir.write("common/board.png", "common board");
        // The explicit length of 8 keeps the bytes after the embedded zero; without it the string
        // would end at "RIFF".
        dir.write("common/sounds/move.wav", std::string("RIFF\0\xff\x00\x7f", 8));
        dir.write("outside.txt", "secret");
        // One folder ends in a slash and one doesn't; both must join to a path with a single
        // slash.
        resources.setSearchPaths({dir.file("hd"), dir.file("common") + "/"});
    }
    TempDir dir;
    Resources resources;
};

TEST_F(ResourcesTest, TheFirstFolderHoldingTheNameWins) {
    EXPECT_EQ(resources.fullPath("board.png"), dir.file("hd/board.png"));
    EXPECT_EQ(resources.fullPath("sounds/move.wav"), dir.file("common/sounds/move.wav"));
    EXPECT_EQ(resources.fullPath("missing.png"), "");
    EXPECT_EQ(resources.fullPath("sounds"), "");  // a folder is no resource
    EXPECT_EQ(resources.fullPath(""), "");
    resources.setSearchPaths({dir.file("common")});
    EXPECT_EQ(resources.fullPath("board.png"), dir.file("common/board.png"));
}

TEST_F(ResourcesTest, AbsoluteNamesAreTakenAsTheyAreWhenTheyExist) {
    EXPECT_EQ(resources.fullPath(dir.file("outside.txt")), dir.file("outside.txt"));
    EXPECT_EQ(resources.fullPath(dir.file("nothing.txt")), "");
}

TEST_F(ResourcesTest, NamesThatClimbOutAreRefused) {
    // "a/.." would end up inside the folder, yet is refused too: a ".." component is enough.
    for (const char* name :
         {"..", "../outside.txt", "sounds/../../outside.txt", "a/..", "/x/../y"}) {
        LogCapture log;
        EXPECT_EQ(resources.fullPath(name), "") << name;
        EXPECT_FALSE(resources.readFile(name)) << name;
        EXPECT_EQ(log.lines.size(), 2u) << name;  // one for each call
    }
    dir.write("common/..dots..", "fine");
    EXPECT_EQ(resources.readFile("..dots.."), "fine");
}

TEST_F(ResourcesTest, ReadFileIsBinarySafeAndLogsWhatIsMissing) {
    EXPECT_EQ(resources.readFile("board.png"), "hd board");
    EXPECT_EQ(resources.readFile("sounds/move.wav"), std::string("RIFF\0\xff\x00\x7f", 8));
    // Capturing starts after the successful reads, so the single line belongs to the missing file.
    LogCapture log;
    EXPECT_FALSE(resources.readFile("missing.png"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("missing.png"), std::string::npos);
}
