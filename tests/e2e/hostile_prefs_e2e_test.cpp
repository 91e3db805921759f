// Every screen of the desktop app on a preferences file of values no screen writes: each is
// read as what it can mean, with its log line, and no screen is left blank or stuck. The
// sanitizer build runs the same walk, so no arithmetic on them may overflow.
#include "e2e_fixture.h"

namespace {

const std::string kHostile =
    "<key>language</key><integer>7</integer>"
    "<key>wtime</key><integer>2147483647</integer>"
    "<key>btime</key><integer>-2147483648</integer>"
    "<key>mate1done</key><integer>2147483647</integer>"
    "<key>mate2done</key><integer>-7</integer>"
    "<key>mate12done</key><integer>99999999999</integer>"
    "<key>mate21done</key><integer>2147483647</integer>"
    "<key>mate1offset</key><real>nan</real>"
    "<key>mate12offset</key><real>-inf</real>"
    "<key>mate21offset</key><real>1e30</real>"
    "<key>no1mate1</key><true/>"
    "<key>board</key><integer>2147483647</integer>"
    "<key>chess</key><integer>-1</integer>"
    "<key>startcolor</key><integer>77</integer>";

// The main menu's entries and the puzzle menu's, in points from the bottom left.
const std::string kMenuGame = "tap 150 520\n", kMenuPuzzles = "tap 150 440\n",
                  kMenuEditor = "tap 150 360\n", kMenuSettings = "tap 150 280\n";
const std::string kSet1 = "tap 240 680\n", kTactics = "tap 240 344\n", kMates = "tap 240 260\n",
                  kFirstRow = "tap 240 690\n";

}  // namespace

TEST_F(EndToEnd, EveryScreenReadsHostileStoredValuesAsWhatTheyCanMean) {
    // The language is read before the stored file replaces the easy defaults' entry.
    std::ofstream(dir / "data/preferences.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>diffcult</key><integer>3</integer>"
        << kHostile << "</dict></plist>\n";
    const std::string script =
        "wait 2\n" + kMenuGame + "await 10 wtime 2147483647 out of 0..359999, read as 359999\n" +
        "wait 1.5\nshot game.png\nkey back\nwait 1\n" + kMenuPuzzles +
        "await 10 set 1: 2147483647 done stored, read as 3592\n"
        "await 10 set 2: -7 done stored, read as 0\n"
        "shot quest.png\n" +
        kSet1 +
        "await 10 mate1offset nan is no offset, read as none\nwait 0.5\nshot chooser.png\n" +
        "key back\nwait 1\n" + kTactics +
        "await 10 set 21: 2147483647 done stored, read as 1001\n" + kFirstRow +
        "wait 1\nshot chooser21.png\nkey back\nwait 1\nkey back\nwait 1\n" + kMates +
        "await 10 set 12: 2147483647 done stored, read as 742\n" +
        "key back\nwait 1\nkey back\nwait 1\n" + kMenuEditor + "wait 1.5\nshot editor.png\n" +
        "key back\nwait 1\n" + kMenuSettings + "wait 1.5\nshot settings.png\nkey back\n" +
        "wait 1\nquit\n";
    ASSERT_EQ(play(script), 0) << log();
    const std::string out = log();
    for (const char* line :
         {"language 7 out of 0..1, read as 1", "btime -2147483648 out of 0..359999, read as 0",
          "board 2147483647 out of 1..8, read as 8"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
    // The clock stops at its bound and is stored there.
    EXPECT_EQ(stored().getInteger("wtime", 0), 359999);
    // The chooser of the offset that is no number shows its first rows, the done mark of
    // puzzle 1 among them.
    auto chooser = shot("chooser.png");
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(shots::doneMarkShown(chooser.get(), 1));
    for (const char* file : {"game.png", "quest.png", "editor.png", "settings.png"})
        EXPECT_TRUE(shot(file)) << file;
}
