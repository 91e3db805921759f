#pragma once

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/preferences.h"
#include "shots.h"
#include "tests/fixtures/app_run.h"
#include "tests/fixtures/scratch.h"

// The desktop app offscreen at 480 x 800 in a folder of the test's own, with the real
// engine unless a test gives another.
class EndToEnd : public testing::Test {
  protected:
    // The splash, then the main menu's first entry: the game against the engine.
    static inline const std::string kToTheGame = "wait 2\ntap 150 520\nwait 1\n";

    void SetUp() override {
        // An engine left behind by the app comes to this process, which ends it. User-mode
        // emulators refuse it; the host's own build runs these.
        if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
            GTEST_SKIP() << "no child subreaper here: " << std::strerror(errno);
        }
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = scratchPath("e2e_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        std::filesystem::remove_all(dir);
    }

    // A preferences file with an easy engine, English texts and the entries of `more`
    // (keys and values as the file writes them).
    void storePreferences(const std::string& more = "") {
        std::ofstream(dir / "data/preferences.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>diffcult</key><integer>3</integer><key>language</key><integer>0</integer>"
            << more << "</dict></plist>\n";
    }
    static std::string savedGame(const std::string& fen) {
        return "<key>save</key><string>" + fen + "</string>";
    }
    static AppStart realEngine() {
        return {.engine = std::string(CHESS_BIN_DIR) + "/engine.exe",
                .fakeSteps = "",
                .size = "480x800",
                .window = false,
                .resources = ""};
    }
    // Runs the app on `script` to its end; its exit code.
    int play(const std::string& script, const AppStart& start = realEngine()) {
        AppRun app(dir, script, start);
        return app.wait();
    }
    std::string log() const { return slurp(dir / "stderr.txt"); }
    platform::Preferences stored() const {
        platform::Preferences p;
        p.open((dir / "data/preferences.xml").string());
        return p;
    }
    shots::Surface shot(const std::string& file) const {
        return shots::load((dir / file).string());
    }

    std::filesystem::path dir;
};
