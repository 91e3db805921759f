// The desktop binary offscreen with the real engine, driven by scripts of taps: a game
// played to the result panel, and a game quit and resumed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/preferences.h"

namespace {

namespace fs = std::filesystem;

// Square points on a 480 x 800 window: squares of 54 points, a1 at (51, 288).
std::string point(const char* square) {
    const int file = square[0] - 'a', rank = square[1] - '1';
    return std::to_string(51 + 54 * file) + " " + std::to_string(288 + 54 * rank);
}

class DesktopGameTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) /
              ("desktop_game_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    void storePreferences(const std::string& saved) {
        std::ofstream(dir / "data/preferences.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>diffcult</key><integer>3</integer><key>language</key><integer>0</integer>"
            << (saved.empty() ? "" : "<key>save</key><string>" + saved + "</string>")
            << "</dict></plist>\n";
    }
    // Runs the app offscreen on a script (the splash, then the main menu's first entry,
    // then `moves`); its exit code.
    int play(const std::string& moves) {
        std::ofstream(dir / "script.txt") << "wait 2\ntap 150 520\nwait 1\n" << moves << "quit\n";
        const std::string cmd = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy '" +
                                CHESS_BIN_DIR +
                                "/chess' --offscreen --size 480x800 --data-dir data --engine '" +
                                CHESS_BIN_DIR + "/engine.exe' --script script.txt 2> stderr.txt";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() {
        std::ifstream in(dir / "stderr.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    platform::Preferences stored() {
        platform::Preferences p;
        p.open((dir / "data/preferences.xml").string());
        return p;
    }
    fs::path dir;
};

}  // namespace

TEST_F(DesktopGameTest, AGameToMateWithTheRealEngine) {
    // 1.Ra7 leaves black only Kg8; 2.Rb8 mates.
    storePreferences("7k/8/8/8/8/8/R7/1R4K1 w - - 0 1");
    ASSERT_EQ(play("tap " + point("a2") + "\ntap " + point("a7") + "\nwait 3\ntap " + point("b1") +
                   "\ntap " + point("b8") + "\nwait 3\nshot result.png\n"),
              0)
        << log();
    const std::string out = log();
    EXPECT_NE(out.find("moves a2a7\n"), std::string::npos) << out;
    EXPECT_NE(out.find("moves a2a7 h8g8"), std::string::npos) << out;
    EXPECT_NE(out.find("moves a2a7 h8g8 b1b8"), std::string::npos) << out;
    platform::Preferences p = stored();
    // The result makes the next game a new one, its move list gone.
    EXPECT_EQ(p.getInteger("startcolor", 0), 2);
    EXPECT_EQ(p.getString("showsave", "?"), "");
    EXPECT_TRUE(fs::exists(dir / "result.png"));
}

TEST_F(DesktopGameTest, AGameQuitAndStartedAgainResumesWithTheRealEngine) {
    storePreferences("");
    ASSERT_EQ(play("tap " + point("e2") + "\ntap " + point("e4") + "\nwait 3\n"), 0) << log();
    platform::Preferences first = stored();
    const std::string saved = first.getString("save", "?");
    const std::string list = first.getString("showsave", "?");
    ASSERT_NE(saved.find("4P3"), std::string::npos) << saved;
    ASSERT_EQ(list.rfind(" 1.e4 ", 0), 0u) << list;
    const int white = first.getInteger("wtime", 0), black = first.getInteger("btime", 0);
    EXPECT_GT(white, 0);

    // The second run goes on from the stored game: the engine gets it as its start.
    ASSERT_EQ(play("tap " + point("d2") + "\ntap " + point("d4") + "\nwait 3\n"), 0) << log();
    EXPECT_NE(log().find("cmd = position fen " + saved + " moves d2d4\n"), std::string::npos)
        << log();
    platform::Preferences second = stored();
    EXPECT_EQ(second.getString("showsave", "?").rfind(list + " 2.d4 ", 0), 0u)
        << second.getString("showsave", "?");
    // Each clock shows one second more at once and goes on from there.
    EXPECT_GE(second.getInteger("btime", 0), black + 1);
    EXPECT_GE(second.getInteger("wtime", 0), white + 1);
}
