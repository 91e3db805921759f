/*
 * Runs the data generator into temporary folders and compares the chunk files it leaves. A folder
 * can be taken up again after a stop and must end with the same games as an unbroken run, but it
 * refuses a run with other settings.
 */
#include "tools/match/datagen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fixtures/test_files.h"

namespace {

namespace fs = std::filesystem;

match::DatagenOptions options(const TempDir& dir, const std::string& out) {
    match::DatagenOptions o;
    o.openingsFile =
        dir.write("openings.fen",
                  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
                  "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n");
    o.outDir = dir.file(out);
    o.games = 3;
    o.nodes = 300;
    // One game to a chunk makes chunk n hold game n, so three games fill chunk-000000 to
    // chunk-000002.
    o.chunkGames = 1;
    return o;
}

std::string chunk(const match::DatagenOptions& o, int n) {
    return slurp(o.outDir + "/chunk-00000" + std::to_string(n) + ".txt");
}

TEST(Datagen, AStoppedRunResumesWithTheSameGames) {
    TempDir dir;
    match::DatagenOptions whole = options(dir, "whole");
    // Only the unbroken run sets a thread count, so the comparison also covers how games are
    // shared between threads.
    whole.threads = 2;
    ASSERT_EQ(match::generateData(whole), 0);

    // One game, then a run stopped while writing the third: its unfinished file is played again.
    match::DatagenOptions parts = options(dir, "parts");
    parts.games = 1;
    ASSERT_EQ(match::generateData(parts), 0);
    dir.write("parts/chunk-000002.txt.part", "half a line");
    parts.games = 3;
    ASSERT_EQ(match::generateData(parts), 0);

    for (int n = 0; n < 3; ++n) {
        EXPECT_NE(chunk(whole, n), "") << n;
        EXPECT_EQ(chunk(whole, n), chunk(parts, n)) << n;
    }
    EXPECT_NE(chunk(whole, 0), chunk(whole, 1));
    EXPECT_FALSE(fs::exists(parts.outDir + "/chunk-000002.txt.part"));
}

TEST(Datagen, OtherSettingsAreRefusedInAFolderBegunWithThese) {
    TempDir dir;
    match::DatagenOptions o = options(dir, "data");
    o.games = 1;
    ASSERT_EQ(match::generateData(o), 0);
    const std::string first = chunk(o, 0);
    // The changed node count is what gets refused. A larger number of games alone is accepted, as
    // the test above goes from 1 to 3 in the same folder.
    o.nodes = 400;
    o.games = 2;
    EXPECT_NE(match::generateData(o), 0);
    EXPECT_FALSE(fs::exists(o.outDir + "/chunk-000001.txt"));
    EXPECT_EQ(chunk(o, 0), first);
}

}  // namespace
