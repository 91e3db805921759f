/*
 * Passes argument lists straight to parseOptions and folder candidates to defaultDataDir, checking
 * the parsed values, the defaults and the error texts. Nothing is read from the real command line
 * or environment.
 */
#include "desktop/options.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseOptions;

TEST(Options, DefaultsAndEveryOption) {
    std::string error;
    // An empty list is valid and leaves the default size of 480 x 800.
    auto none = parseOptions({}, &error);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->width, 480);
    EXPECT_EQ(none->height, 800);
    EXPECT_FALSE(none->offscreen);

    auto all = parseOptions({"--size", "768x1024", "--offscreen", "--script", "s.txt", "--data-dir",
                             "d", "--engine", "e", "--resources", "r"},
                            &error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->width, 768);
    EXPECT_EQ(all->height, 1024);
    EXPECT_TRUE(all->offscreen);
    EXPECT_EQ(all->script, "s.txt");
    EXPECT_EQ(all->dataDir, "d");
    EXPECT_EQ(all->engine, "e");
    EXPECT_EQ(all->resources, "r");
}

TEST(Options, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "480"}, "WIDTHxHEIGHT"},
        {{"--size", "0x800"}, "WIDTHxHEIGHT"},
        {{"--size", "480x800px"}, "WIDTHxHEIGHT"},
        {{"--script"}, "--script needs a value"},
        {{"--resources", ""}, "--resources needs a value"},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
    };
    // Each case looks for a fragment of the message. A zero side, a missing height and trailing
    // letters are all refused as sizes, and an empty value counts as none given.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// The first argument is used only when it is an absolute path; null or a relative path falls back
// to .local/share under the home folder.
TEST(Options, DataFolderFollowsXdg) {
    EXPECT_EQ(desktop::defaultDataDir("/x/data", "/home/u"), "/x/data/chess");
    EXPECT_EQ(desktop::defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/chess");
    EXPECT_EQ(desktop::defaultDataDir("relative", "/home/u"), "/home/u/.local/share/chess");
}

}  // namespace
