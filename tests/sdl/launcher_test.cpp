#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scratch.h"

// The launcher binary itself, offscreen, driven by scripts.
namespace {

namespace fs = std::filesystem;

class LauncherTest : public testing::Test {
  protected:
    void SetUp() override {
        dir =
            scratchPath("launcher_" +
                        std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "fake-engine") << "#!/bin/sh\nexit 0\n";
    }
    // Runs the launcher with `script`; the exit code, and its standard error in `err`.
    int run(const std::string& script, const std::string& size = "320x480") {
        std::ofstream(dir / "script.txt") << script;
        const std::string cmd = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy '" +
                                CHESS_BIN_DIR + "/chess' --offscreen --size " + size +
                                " --data-dir data --engine fake-engine --script script.txt "
                                "2> stderr.txt";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "stderr.txt");
        std::stringstream buf;
        buf << in.rdbuf();
        err = buf.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
    std::string err;
};

TEST_F(LauncherTest, ScriptTakesShotsAtTheWindowSizeAndPlacesTheEngine) {
    ASSERT_EQ(run("wait 0.1\ntap 100 100\ndrag 10 10 200 300 0.1\nkey menu\nshot a.png\n"
                  "background\nforeground\nshot b.png\nquit\n",
                  "768x1024"),
              0)
        << err;
    for (const char* name : {"a.png", "b.png"}) {
        SDL_Surface* shot = IMG_Load((dir / name).c_str());
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_EQ(shot->w, 768);
        EXPECT_EQ(shot->h, 1024);
        SDL_FreeSurface(shot);
    }
    const fs::path engine = dir / "data" / "files" / "engine.exe";
    EXPECT_TRUE(fs::exists(engine));
    EXPECT_EQ(access(engine.c_str(), X_OK), 0);
}

TEST_F(LauncherTest, MalformedScriptStopsWithItsLineAndExitCodeTwo) {
    EXPECT_EQ(run("wait 0.1\ntap 100\n"), 2);
    EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    EXPECT_NE(err.find("\"tap\" takes X Y"), std::string::npos) << err;
}

TEST_F(LauncherTest, ShotThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(run("shot no/such/folder/a.png\nquit\n"), 1);
    EXPECT_NE(err.find("line 1: cannot write no/such/folder/a.png"), std::string::npos) << err;
}

}  // namespace
