/*
 * Exercises the settings store through its file: values are set, flushed and read back by a second
 * store on the same path. Much of the rest is about what opening does with a file it cannot use.
 * Corrupt content, special files and oversized files are renamed to a numbered ".corrupt-" copy
 * and the store starts empty, while a file that cannot be moved, or that permissions make
 * unreadable, stays in place and makes flush fail. One test kills a writing process again and
 * again to show that the file is always one whole version.
 */
#include "platform/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>

#include "platform/plist.h"
#include "tests/fixtures/test_files.h"

using platform::Preferences;

namespace {

// Wraps entries in the smallest document the reader accepts, without declaration or doctype.
std::string plistWith(const std::string& body) {
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

}  // namespace

TEST(Preferences, UnwrittenKeysReadAsTheCallersDefaultAndAreNotStored) {
    TempDir dir;
    Preferences prefs;
    prefs.open(dir.file("prefs.xml"));
    EXPECT_EQ(prefs.getInteger("board", 3), 3);
    // The second read gets its own default, 1, so the first one did not store the 3.
    EXPECT_EQ(prefs.getInteger("board", 1), 1);
    EXPECT_TRUE(prefs.getBool("tips", true));
    EXPECT_FALSE(prefs.getBool("tips", false));
    EXPECT_EQ(prefs.getFloat("mate1offset", 0.5f), 0.5f);
    EXPECT_EQ(prefs.getString("save", "start"), "start");
    prefs.setInteger("written", 1);
    ASSERT_TRUE(prefs.flush());
    std::optional<platform::Value> root = platform::parsePlist(slurp(prefs.path()), nullptr);
    ASSERT_TRUE(root);
    // Only "written" is in the file; none of the keys that were merely read has been added.
    EXPECT_EQ(root->asDict().size(), 1u);
}

TEST(Preferences, ValuesSurviveFlushAndReopen) {
    TempDir dir;
    const std::string path = dir.file("prefs.xml");
    {
        // The inner scope destroys this store before the next one opens, so the values read below
        // can come from nowhere but the file.
        Preferences prefs;
        prefs.open(path);
        prefs.setInteger("diffcult", 9);
        prefs.setInteger("low", std::numeric_limits<int>::min());
        prefs.setBool("Sound", false);
        prefs.setBool("Music", true);
        prefs.setFloat("mate3offset", -123.4f);
        prefs.setFloat("tiny", 0.1f);
        prefs.setString("save", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        prefs.setString("showsave", "1. e4 e5 <&> \"中文\" 王车易位\n第二行");
        prefs.setString("empty", "");
        ASSERT_TRUE(prefs.flush());
    }
    Preferences prefs;
    prefs.open(path);
    EXPECT_EQ(prefs.getInteger("diffcult", 15), 9);
    EXPECT_EQ(prefs.getInteger("low", 0), std::numeric_limits<int>::min());
    EXPECT_FALSE(prefs.getBool("Sound", true));
    EXPECT_TRUE(prefs.getBool("Music", false));
    // The floats are compared exactly, so the text in the file must carry enough digits to give
    // back the same float.
    EXPECT_EQ(prefs.getFloat("mate3offset", 0), -123.4f);
    EXPECT_EQ(prefs.getFloat("tiny", 0), 0.1f);
    EXPECT_EQ(prefs.getString("save", ""),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(prefs.getString("showsave", ""), "1. e4 e5 <&> \"中文\" 王车易位\n第二行");
    // A stored empty string counts as present, so the default "x" is not used.
    EXPECT_EQ(prefs.getString("empty", "x"), "");
    // As a double, 0.1f is about 0.10000000149. The file holds the short form instead, which still
    // reads back as the same float.
    EXPECT_NE(slurp(path).find("<real>0.1</real>"), std::string::npos);
}

TEST(Preferences, ValuesOfAnotherTypeConvertAsDocumented) {
    TempDir dir;
    Preferences prefs;
    prefs.open(dir.write("prefs.xml", plistWith(R"(
        <key>int</key><integer>7</integer>
        <key>zero</key><integer>0</integer>
        <key>huge</key><integer>9000000000</integer>
        <key>real</key><real>-2.75</real>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>numtext</key><string>42</string>
        <key>realtext</key><string>1.5</string>
        <key>yestext</key><string>yes</string>
        <key>word</key><string>knight</string>
        <key>list</key><array><integer>1</integer></array>)")));
    // -1, -1.0 and "?" are the defaults passed, so they show a fallback; asBool -1 is
    // "the default passed", checked with both defaults.
    struct Case {
        const char* key;
        int asInt;
        int asBool;
        float asFloat;
        const char* asText;
    };
    // 9000000000 exceeds int and is clamped to its maximum, though it still fits a float. -2.75
    // loses its fraction towards zero and becomes -2. The text "1.5" converts to a float but not
    // to an integer, "42" is no boolean, and an array converts to nothing, not even text.
    const Case cases[] = {
        {"int", 7, 1, 7.0f, "7"},
        {"zero", 0, 0, 0.0f, "0"},
        {"huge", std::numeric_limits<int>::max(), 1, 9e9f, "9000000000"},
        {"real", -2, 1, -2.75f, "-2.75"},
        {"yes", 1, 1, 1.0f, "true"},
        {"no", 0, 0, 0.0f, "false"},
        {"numtext", 42, -1, 42.0f, "42"},
        {"realtext", -1, -1, 1.5f, "1.5"},
        {"yestext", -1, 1, -1.0f, "yes"},
        {"word", -1, -1, -1.0f, "knight"},
        {"list", -1, -1, -1.0f, "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(prefs.getInteger(c.key, -1), c.asInt);
        // With one default alone, a converted value that happened to equal it would look like a
        // fallback; asking with both tells them apart.
        EXPECT_EQ(prefs.getBool(c.key, false), c.asBool < 0 ? false : c.asBool == 1);
        EXPECT_EQ(prefs.getBool(c.key, true), c.asBool < 0 ? true : c.asBool == 1);
        EXPECT_EQ(prefs.getFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(prefs.getString(c.key, "?"), c.asText);
    }
}

TEST(Preferences, AMissingFileIsAnEmptyStoreWithoutFuss) {
    TempDir dir;
    LogCapture log;
    Preferences prefs;
    prefs.open(dir.file("prefs.xml"));
    EXPECT_EQ(prefs.getInteger("language", 1), 1);
    EXPECT_TRUE(log.lines.empty());
    // Opening creates nothing on disk, neither the file nor a copy set aside.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Preferences, ACorruptFileIsSetAsideNeverOverwritten) {
    // The torn document is cut inside its first key: 21 characters of plist tag, 6 of dict tag and
    // 13 of "<key>diffcult" make 40.
    const std::string corrupt[] = {
        "", "garbage \x01\xff",
        plistWith("<key>diffcult</key><integer>9</integer>").substr(0, 40),    // torn
        "<plist version=\"1.0\"><array><integer>1</integer></array></plist>",  // not a dict
    };
    // The folder is shared by all rounds, so the copies pile up and each round has to pick the
    // next free number.
    TempDir dir;
    const std::string path = dir.file("prefs.xml");
    for (size_t i = 0; i < std::size(corrupt); ++i) {
        SCOPED_TRACE(i);
        // Replaces the good file that the previous round flushed.
        dir.write("prefs.xml", corrupt[i]);
        LogCapture log;
        Preferences prefs;
        prefs.open(path);
        // Round 0 expects ".corrupt-1", round 1 ".corrupt-2" and so on.
        const std::string aside = path + ".corrupt-" + std::to_string(i + 1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(aside), std::string::npos) << log.lines[0];
        EXPECT_EQ(prefs.getInteger("diffcult", 15), 15);
        // The bad file has been moved, not copied, so the name stays free until the flush below.
        EXPECT_FALSE(std::filesystem::exists(path));
        prefs.setInteger("diffcult", 4);
        ASSERT_TRUE(prefs.flush());
        // Every earlier copy is still there, unchanged.
        for (size_t j = 0; j <= i; ++j) {
            EXPECT_EQ(slurp(path + ".corrupt-" + std::to_string(j + 1)), corrupt[j]);
        }
        Preferences again;
        again.open(path);
        EXPECT_EQ(again.getInteger("diffcult", 15), 4);
    }
}

TEST(Preferences, AnUnreadableFileIsSetAside) {
    TempDir dir;
    const std::string path = dir.file("prefs.xml");
    std::filesystem::create_directory(path);  // opens, but cannot be read
    LogCapture log;
    Preferences prefs;
    prefs.open(path);
    EXPECT_EQ(log.lines.size(), 1u);
    // The folder is renamed as it is, which frees the name for the flush that follows.
    EXPECT_TRUE(std::filesystem::is_directory(path + ".corrupt-1"));
    prefs.setBool("Sound", true);
    EXPECT_TRUE(prefs.flush());
}

TEST(Preferences, AFileThatCannotBeSetAsideIsNeverReplaced) {
    TempDir dir;
    // Long enough that the set-aside name exceeds the file system's name limit.
    const std::string path = dir.write(std::string(250, 'p'), "corrupt");
    LogCapture log;
    Preferences prefs;
    prefs.open(path);
    prefs.setInteger("diffcult", 3);
    // With ".corrupt-1" the name has 260 characters, over the usual limit of 255, but with ".tmp"
    // just 254. The temporary file could therefore be made, and it is the store itself that has to
    // refuse the flush.
    EXPECT_FALSE(prefs.flush());
    // One line comes from the open and one from the refused flush.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(slurp(path), "corrupt");
}

TEST(Preferences, AFailedFlushKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.xml");
    Preferences prefs;
    prefs.open(path);
    prefs.setInteger("diffcult", 5);
    ASSERT_TRUE(prefs.flush());
    const std::string before = slurp(path);
    // A leftover file at this name would simply be replaced; a folder is not, so the write has to
    // fail.
    std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be made
    prefs.setInteger("diffcult", 6);
    LogCapture log;
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(slurp(path), before);

    // Without open there is no path to write to, and flush reports failure.
    Preferences unopened;
    EXPECT_FALSE(unopened.flush());
}

// A child flushes ever new versions; it is killed at random moments, and each time the
// file must be one whole version: it parses and its payload matches its counter.
TEST(Preferences, FlushIsAtomicUnderSigkill) {
    TempDir dir;
    const std::string path = dir.file("prefs.xml");
    // Both the length and the letter follow from n, so a file mixing two versions would not match:
    // 27 gives 20027 times "b" and 28 gives 20028 times "c".
    auto payload = [](int n) {
        return std::string(20000 + n % 5000, static_cast<char>('a' + n % 26));
    };
    std::mt19937 random(2024);
    int lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        // The child sends one byte through this pipe after its first flush, so the parent never
        // kills it before a version has been written in this round.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            Preferences prefs;
            prefs.open(path);
            // The child carries on from the stored counter, which is why the counter must grow
            // from round to round.
            int n = prefs.getInteger("counter", 0);
            for (int i = 0; i < 1000000; ++i) {
                ++n;
                prefs.setInteger("counter", n);
                prefs.setString("payload", payload(n));
                // _exit skips the exit handlers and destructors the child inherited from the test
                // process. The codes 2 and 3 tell a failed flush from a failed write to the pipe.
                if (!prefs.flush()) ::_exit(2);
                if (i == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(3);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        // The parent has closed its own write end by now, so if the child dies early, read returns
        // 0 and the assertion fails instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);  // one flush done
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(random() % 20000));
        ::kill(child, SIGKILL);
        // Waiting for the child also makes sure that nothing is still writing when the file is
        // read below.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that ended by itself hit a failed flush or ran out of versions, and the round
        // would then prove nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;

        std::string error;
        std::optional<platform::Value> root = platform::parsePlist(slurp(path), &error);
        ASSERT_TRUE(root) << "round " << round << ": " << error;
        // A missing counter becomes -1, which fails the comparison below even in the first round.
        int counter = static_cast<int>(root->find("counter") ? root->find("counter")->asInt() : -1);
        EXPECT_GT(counter, lastSeen);
        EXPECT_EQ(root->stringFor("payload"), payload(counter)) << "round " << round;
        lastSeen = counter;
    }
}

// Things a preferences file may have been replaced by: each is set aside at once, as a
// corrupt file is, without the reader blocking or reading without end.
TEST(Preferences, AFileThatIsNoRegularFileOrTooLargeIsSetAsideAtOnce) {
    // The content is valid on purpose: the oversized case only adds spaces after it, so size is
    // the one reason left to refuse it.
    const std::string valid = plistWith("<key>diffcult</key><integer>9</integer>");
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"link to an endless device",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"larger than the limit",
         [&](const std::string& p) {
             std::ofstream(p) << valid << std::string(Preferences::kMaxFileBytes, ' ');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Names the path without creating it, since making a link or a FIFO fails if the name is
        // taken.
        const std::string path = dir.file("prefs.xml");
        c.make(path);
        LogCapture log;
        Preferences prefs;
        prefs.open(path);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("set aside as " + path + ".corrupt-1"), std::string::npos)
            << log.lines[0];
        EXPECT_EQ(prefs.getInteger("diffcult", 15), 15);
        prefs.setInteger("diffcult", 4);
        ASSERT_TRUE(prefs.flush());
        Preferences again;
        again.open(path);
        // What was set aside does not hinder the new file: it is written at the old path and read
        // back normally.
        EXPECT_EQ(again.getInteger("diffcult", 15), 4);
    }
}

TEST(Preferences, AFileJustWithinTheLimitIsRead) {
    TempDir dir;
    std::string text = plistWith("<key>diffcult</key><integer>9</integer>");
    // Newlines after the root element are allowed, so the document stays valid while growing to
    // exactly the limit, which is still accepted.
    text.resize(Preferences::kMaxFileBytes, '\n');
    const std::string path = dir.write("prefs.xml", text);
    LogCapture log;
    Preferences prefs;
    prefs.open(path);
    EXPECT_EQ(prefs.getInteger("diffcult", 15), 9);
    EXPECT_TRUE(log.lines.empty());
}

// An integer no setting can hold costs that one entry its exact value, never the others.
TEST(Preferences, AnIntegerBeyondAnySettingIsClampedAndTheRestKept) {
    TempDir dir;
    LogCapture log;
    Preferences prefs;
    // wtime and btime do not even fit 64 bits, while 3000000000 does but exceeds int. All three
    // end at the nearest int limit.
    prefs.open(dir.write("prefs.xml", plistWith(R"(
        <key>board</key><integer>5</integer>
        <key>wtime</key><integer>99999999999999999999999</integer>
        <key>btime</key><integer>-99999999999999999999999</integer>
        <key>diffcult</key><integer>3000000000</integer>
        <key>save</key><string>8/8/8/8/8/8/8/K6k w - - 0 1</string>)")));
    EXPECT_EQ(prefs.getInteger("board", 3), 5);
    EXPECT_EQ(prefs.getString("save", ""), "8/8/8/8/8/8/8/K6k w - - 0 1");
    EXPECT_EQ(prefs.getInteger("wtime", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs.getInteger("btime", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs.getInteger("diffcult", 15), std::numeric_limits<int>::max());
    ASSERT_EQ(log.lines.size(), 3u);
    // The lines come in key order, not file order: btime is reported first although wtime stands
    // before it in the document.
    EXPECT_NE(log.lines[0].find("\"btime\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[1].find("\"diffcult\" holds 3000000000"), std::string::npos)
        << log.lines[1];
    // Clamping does not make the file corrupt, so it stays where it is.
    EXPECT_FALSE(std::filesystem::exists(prefs.path() + ".corrupt-1"));
}

namespace {

// Runs `check` as a user without the right to read the test's files: root passes every
// permission check, so as root it runs in a child that has become "nobody".
void asUnprivilegedUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    // EXPECT_EXIT runs the block in a child process, so the test itself remains root. The group
    // has to be changed first, because after setuid the right to do so is gone. A failed assertion
    // in the child would not reach the parent, hence the check returns a bool that becomes the
    // exit code.
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
            std::_Exit(check() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(Preferences, AFileUnreadableForLackOfPermissionIsKeptAndNeverOverwritten) {
    TempDir dir;
    // Others may write the folder, so only the store's own refusal keeps the file.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string stored = plistWith("<key>diffcult</key><integer>9</integer>");
    const std::string path = dir.write("prefs.xml", stored);
    std::filesystem::permissions(path, std::filesystem::perms::none);
    asUnprivilegedUser([&] {
        LogCapture log;
        Preferences prefs;
        prefs.open(path);
        // The default comes back, and one line says that the file is unreadable.
        bool ok = prefs.getInteger("diffcult", 15) == 15 && log.lines.size() == 1 &&
                  log.lines[0].find("unreadable") != std::string::npos;
        prefs.setInteger("diffcult", 4);
        // The flush has to be refused, which adds the second line.
        ok = ok && !prefs.flush() && log.lines.size() == 2;
        // Sends the captured lines to stderr, where they can be seen if the child's result is
        // wrong.
        for (const std::string& line : log.lines) std::fprintf(stderr, "%s\n", line.c_str());
        return ok;
    });
    // With no permission bits even the owner cannot read the file, so the right is given back
    // before the content is compared.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_EQ(slurp(path), stored);
    // Unlike a corrupt file, this one is not renamed: its content may be good and has never been
    // seen.
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
}
