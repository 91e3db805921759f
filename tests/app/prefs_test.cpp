/*
 * Checks the typed accessors in prefs against the raw key store beneath them: what they return
 * when nothing is stored, which key and type each setter writes, and how out-of-range numbers are
 * corrected on both reading and writing. The accessors work on the shared Preferences, which SetUp
 * opens on a file in a temporary directory. Saving is a step of its own: prefs::flush() writes the
 * file, and reread() then loads it into a separate object. Tests that expect log lines install a
 * sink that collects them and remove it before they look at the text.
 */
#include "app/prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "app/keys.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "tests/fixtures/test_files.h"

using platform::Preferences;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { Preferences::shared().open(dir.file("preferences.xml")); }

    // What a later launch reads from the file.
    Preferences reread() {
        // A new object rather than Preferences::shared(), so the answer comes from the file; call
        // prefs::flush() first to see values just set.
        Preferences p;
        p.open(dir.file("preferences.xml"));
        return p;
    }

    // gtest builds a new fixture for each test, so each one has its own directory and no stored
    // value carries over from another.
    TempDir dir;
};

// Every key a fresh install reads, as every screen sees it.
TEST_F(PrefsTest, AFreshInstallReadsOneDefaultPerKey) {
    EXPECT_EQ(prefs::language(), 1);
    EXPECT_TRUE(prefs::sound());
    EXPECT_TRUE(prefs::music());
    EXPECT_TRUE(prefs::tips());
    EXPECT_EQ(prefs::strength(), 15);
    EXPECT_EQ(prefs::boardStyle(), 3);
    EXPECT_EQ(prefs::pieceStyle(), 1);
    EXPECT_EQ(prefs::savedGame(), kStartFen);
    EXPECT_EQ(prefs::savedMoveList(), "");
    EXPECT_EQ(prefs::whiteTime(), 0);
    EXPECT_EQ(prefs::blackTime(), 0);
    EXPECT_EQ(prefs::startColor(), 0);
    EXPECT_EQ(prefs::savedEdit(), kStartFen);
    EXPECT_EQ(prefs::puzzleCount(12), 0);
    // The second argument is what to return when no count is stored; without it the answer is 0,
    // as in the line above.
    EXPECT_EQ(prefs::puzzleCount(1, 3592), 3592);
    EXPECT_EQ(prefs::puzzlesDone(12), 0);
    EXPECT_FALSE(prefs::puzzleFinished(7, 12));
    EXPECT_EQ(prefs::chooserOffset(12), 0.f);
    // Defaults are never stored.
    EXPECT_TRUE(prefs::flush());
    // Asks for the raw key with -1 as the fallback. Had reading the board style stored its
    // default, 3 would come back instead.
    EXPECT_EQ(reread().getInteger("board", -1), -1);
}

// Each setter writes the key that the index names, with its type, and the getter reads
// it back; a later launch sees it after flush.
TEST_F(PrefsTest, EverySetterWritesItsOwnKey) {
    // `stored` looks up the raw key in the Preferences it is given, while `readBack` asks the
    // prefs getter. The fallback in each `stored` differs from the value set, so a key that was
    // never written fails.
    struct Case {
        const char* key;
        std::function<void()> set;
        std::function<bool(const Preferences&)> stored;
        std::function<bool()> readBack;
    };
    // The values differ from the getters' defaults too, such as strength 1200 against 15, so
    // readBack cannot pass on an unset key. For no7mate12 the swapped pair (12, 7) must still read
    // as unfinished, which pins the order of the two numbers in the key.
    const Case cases[] = {
        {"language", [] { prefs::setLanguage(0); },
         [](const Preferences& p) { return p.getInteger("language", -1) == 0; },
         [] { return prefs::language() == 0; }},
        {"Sound", [] { prefs::setSound(false); },
         [](const Preferences& p) { return !p.getBool("Sound", true); },
         [] { return !prefs::sound(); }},
        {"Music", [] { prefs::setMusic(false); },
         [](const Preferences& p) { return !p.getBool("Music", true); },
         [] { return !prefs::music(); }},
        {"tips", [] { prefs::setTips(false); },
         [](const Preferences& p) { return !p.getBool("tips", true); },
         [] { return !prefs::tips(); }},
        {"diffcult", [] { prefs::setStrength(1200); },
         [](const Preferences& p) { return p.getInteger("diffcult", -1) == 1200; },
         [] { return prefs::strength() == 1200; }},
        {"board", [] { prefs::setBoardStyle(5); },
         [](const Preferences& p) { return p.getInteger("board", -1) == 5; },
         [] { return prefs::boardStyle() == 5; }},
        {"chess", [] { prefs::setPieceStyle(4); },
         [](const Preferences& p) { return p.getInteger("chess", -1) == 4; },
         [] { return prefs::pieceStyle() == 4; }},
        {"save", [] { prefs::setSavedGame("8/8/8/8/8/8/8/K6k w - - 0 1"); },
         [](const Preferences& p) {
             return p.getString("save", "") == "8/8/8/8/8/8/8/K6k w - - 0 1";
         },
         [] { return prefs::savedGame() == "8/8/8/8/8/8/8/K6k w - - 0 1"; }},
        {"showsave", [] { prefs::setSavedMoveList("1.e4 e5"); },
         [](const Preferences& p) { return p.getString("showsave", "") == "1.e4 e5"; },
         [] { return prefs::savedMoveList() == "1.e4 e5"; }},
        {"wtime", [] { prefs::setWhiteTime(61); },
         [](const Preferences& p) { return p.getInteger("wtime", -1) == 61; },
         [] { return prefs::whiteTime() == 61; }},
        {"btime", [] { prefs::setBlackTime(62); },
         [](const Preferences& p) { return p.getInteger("btime", -1) == 62; },
         [] { return prefs::blackTime() == 62; }},
        {"startcolor", [] { prefs::setStartColor(2); },
         [](const Preferences& p) { return p.getInteger("startcolor", -1) == 2; },
         [] { return prefs::startColor() == 2; }},
        {"editsave", [] { prefs::setSavedEdit("4k3/8/8/8/8/8/8/4K3 b - - 0 1"); },
         [](const Preferences& p) {
             return p.getString("editsave", "") == "4k3/8/8/8/8/8/8/4K3 b - - 0 1";
         },
         [] { return prefs::savedEdit() == "4k3/8/8/8/8/8/8/4K3 b - - 0 1"; }},
        {"mate12", [] { prefs::setPuzzleCount(12, 250); },
         [](const Preferences& p) { return p.getInteger("mate12", -1) == 250; },
         [] { return prefs::puzzleCount(12, 1000) == 250; }},
        {"mate12done", [] { prefs::setPuzzlesDone(12, 3); },
         [](const Preferences& p) { return p.getInteger("mate12done", -1) == 3; },
         [] { return prefs::puzzlesDone(12) == 3; }},
        {"no7mate12", [] { prefs::setPuzzleFinished(7, 12, true); },
         [](const Preferences& p) { return p.getBool("no7mate12", false); },
         [] { return prefs::puzzleFinished(7, 12) && !prefs::puzzleFinished(12, 7); }},
        {"mate12offset", [] { prefs::setChooserOffset(12, -340.5f); },
         [](const Preferences& p) { return p.getFloat("mate12offset", 0) == -340.5f; },
         [] { return prefs::chooserOffset(12) == -340.5f; }},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_TRUE(c.readBack()) << c.key;
    }
    // One flush follows all the setters, so the loop below also shows that no later setter
    // overwrote an earlier key; mate12, mate12done and mate12offset differ only in their endings.
    // If the save fails, checking the file is pointless, hence ASSERT.
    ASSERT_TRUE(prefs::flush());
    Preferences later = reread();
    for (const Case& c : cases) EXPECT_TRUE(c.stored(later)) << c.key;
}

// The settings' ranges and the clocks' hold on both sides of the store.
TEST_F(PrefsTest, RangedValuesStayInsideTheirRanges) {
    // `stored` is the raw number put in; `read` is both what the getter must return for it and
    // what the setter must write when handed it.
    struct Case {
        const char* key;
        int stored, read;
        std::function<int()> get;
        std::function<void(int)> set;
    };
    // Strength is not one plain range: 16 drops to 15, the top of the low values, while 1299 drops
    // to 1200 and 9000 to 2000. Values already valid, such as chess 6 and btime 3600, must pass
    // unchanged. The lowest int is written as a subtraction because the literal 2147483648 does
    // not fit in an int.
    const Case cases[] = {
        {"diffcult", 2, 3, prefs::strength, prefs::setStrength},
        {"diffcult", 16, 15, prefs::strength, prefs::setStrength},
        {"diffcult", -100, 3, prefs::strength, prefs::setStrength},
        {"diffcult", 1299, 1200, prefs::strength, prefs::setStrength},
        {"diffcult", 9000, 2000, prefs::strength, prefs::setStrength},
        {"board", 0, 1, prefs::boardStyle, prefs::setBoardStyle},
        {"board", 9, 8, prefs::boardStyle, prefs::setBoardStyle},
        {"chess", 0, 1, prefs::pieceStyle, prefs::setPieceStyle},
        {"chess", 7, 6, prefs::pieceStyle, prefs::setPieceStyle},
        {"chess", 6, 6, prefs::pieceStyle, prefs::setPieceStyle},
        {"language", 7, 1, prefs::language, prefs::setLanguage},
        {"language", -1, 0, prefs::language, prefs::setLanguage},
        {"language", 0, 0, prefs::language, prefs::setLanguage},
        {"wtime", 2147483647, prefs::kMaxClockSeconds, prefs::whiteTime, prefs::setWhiteTime},
        {"wtime", -1, 0, prefs::whiteTime, prefs::setWhiteTime},
        {"btime", -2147483647 - 1, 0, prefs::blackTime, prefs::setBlackTime},
        {"btime", 3600, 3600, prefs::blackTime, prefs::setBlackTime},
    };
    std::string logged;
    // The sink refers to the local string, so it has to be removed before the test returns. Checks
    // made while it is installed use EXPECT, which carries on after a failure; a failed ASSERT
    // would return with the sink still in place.
    platform::setLogSink([&](const std::string& line) { logged += line + "\n"; });
    for (const Case& c : cases) {
        // Writes past the setter, so the getter meets the raw value and has to correct it by
        // itself.
        Preferences::shared().setInteger(c.key, c.stored);
        EXPECT_EQ(c.get(), c.read) << c.key << " stored as " << c.stored;
        // The store still holds the raw value at this point, so finding `read` there afterwards
        // proves that the setter wrote the corrected number.
        c.set(c.stored);
        EXPECT_EQ(Preferences::shared().getInteger(c.key, -1), c.read)
            << c.key << " set to " << c.stored;
    }
    platform::setLogSink({});
    EXPECT_NE(logged.find("board 9 out of 1..8, read as 8"), std::string::npos) << logged;
    // 6 is the highest valid piece style and must not be reported. The message for 7 names the
    // stored number first, so it does not match this search.
    EXPECT_EQ(logged.find("chess 6"), std::string::npos) << logged;
    EXPECT_NE(logged.find("language 7 out of 0..1, read as 1"), std::string::npos) << logged;
}

// A stored offset that is no finite number reads as none, with a log line.
TEST_F(PrefsTest, AChooserOffsetThatIsNoNumberReadsAsNone) {
    std::string logged;
    platform::setLogSink([&](const std::string& line) { logged += line + "\n"; });
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        // Each bad value goes in through the setter, and the next read must give 0, the same as
        // for an offset that was never stored.
        prefs::setChooserOffset(12, bad);
        EXPECT_EQ(prefs::chooserOffset(12), 0.f) << bad;
    }
    platform::setLogSink({});
    // The message names the full key, built from the set number 12, and the value as printed.
    EXPECT_NE(logged.find("mate12offset nan is no offset, read as none"), std::string::npos)
        << logged;
}

}  // namespace
