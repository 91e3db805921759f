#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/preferences.h"
#include "tests/fixtures/test_files.h"

// The desktop binary, offscreen on 480 x 800, driven by a script through the main menu
// into the settings and the info screen: what a user's taps store, and the pictures.
TEST(DesktopRun, SettingsTapsAreStoredAndBothScreensDraw) {
    TempDir dir;
    std::ofstream(dir.file("fake-engine")) << "#!/bin/sh\nexit 0\n";
    // Rows of the settings screen at s r = 1.5: the board row at y 578, the tips switch
    // at (408, 200), "EN" from x 360 at y 105.5.
    std::ofstream(dir.file("script.txt")) << "wait 2\n"
                                             "tap 144 280\n"
                                             "wait 0.3\n"
                                             "drag 300 578 100 578 0.1\n"
                                             "wait 0.6\n"
                                             "tap 408 200\n"
                                             "tap 372 108\n"
                                             "shot settings.png\n"
                                             "key back\n"
                                             "wait 0.3\n"
                                             "tap 450 30\n"
                                             "wait 0.3\n"
                                             "shot info.png\n"
                                             "quit\n";
    const std::string cmd = "cd '" + dir.path() + "' && SDL_AUDIODRIVER=dummy '" + CHESS_BIN_DIR +
                            "/chess' --offscreen --size 480x800 --data-dir data --engine " +
                            "fake-engine --script script.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << slurp(dir.file("stderr.txt"));

    platform::Preferences stored;
    stored.open(dir.file("data/preferences.xml"));
    EXPECT_EQ(stored.getInteger("board", -1), 4);
    EXPECT_FALSE(stored.getBool("tips", true));
    EXPECT_EQ(stored.getInteger("language", -1), 0);
    for (const char* shot : {"settings.png", "info.png"})
        EXPECT_GT(std::filesystem::file_size(dir.file(shot)), 1000u) << shot;
}
