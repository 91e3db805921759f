/*
 * Checks the two file helpers against real files in temporary folders. Atomic writing has to
 * replace whatever occupies the temporary name beside the target, leave nothing at that name
 * afterwards and give the requested mode even under a strict umask. Reading has to hand back a
 * whole regular file within a limit, or fail with an errno value and a message naming the path.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tests/fixtures/test_files.h"

using platform::readRegularFile;
using platform::writeFileAtomically;

namespace fs = std::filesystem;

// Whatever sits at the temporary name (a crash's leftover, a link planted to somewhere
// else) is replaced, and nothing is written through it.
TEST(Files, AtomicWriteNeverWritesThroughItsTemporaryName) {
    struct Case {
        const char* what;
        bool link;
    };
    for (const Case c : {Case{"leftover file", false}, Case{"link to a file elsewhere", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir, elsewhere;
        const std::string outside = elsewhere.write("victim", "untouched");
        const std::string path = dir.file("prefs.xml");
        if (c.link) {
            fs::create_symlink(outside, path + ".tmp");
        } else {
            dir.write("prefs.xml.tmp", "half a file");
        }
        std::string error;
        ASSERT_TRUE(writeFileAtomically(path, "new", &error)) << error;
        EXPECT_EQ(slurp(path), "new");
        EXPECT_FALSE(fs::is_symlink(path));
        // symlink_status looks at the name itself, so a leftover link would be seen even if its
        // target were gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
        EXPECT_EQ(slurp(outside), "untouched");
        EXPECT_EQ(fs::status(outside).permissions() & fs::perms::owner_exec, fs::perms::none);
    }
}

TEST(Files, AtomicWriteGivesTheModeAskedForWhateverTheUmask) {
    TempDir dir;
    // Under 077 a plain create would cut 0755 to 0700 and 0644 to 0600. The umask belongs to the
    // whole process and a failed ASSERT leaves the function, so it is put back before the first
    // assertion.
    const mode_t saved = ::umask(077);
    std::string error;
    const bool ok = writeFileAtomically(dir.file("engine.exe"), "#!", &error, 0755) &&
                    writeFileAtomically(dir.file("prefs.xml"), "<plist/>", &error);
    ::umask(saved);
    ASSERT_TRUE(ok) << error;
    struct stat st;
    ASSERT_EQ(::stat(dir.file("engine.exe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    ASSERT_EQ(::stat(dir.file("prefs.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(Files, ReadingARegularFileRefusesAnythingElseWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.file("zero");
    fs::create_symlink("/dev/zero", zero);
    const std::string linked = dir.file("linked");
    // This also creates "file", which the size cases below use: its 5 bytes pass a limit of 5 and
    // fail a limit of 4 with EFBIG.
    fs::create_symlink(dir.write("file", "12345"), linked);
    const struct {
        std::string path;
        size_t limit;
        int err;
        const char* content;
    } cases[] = {
        {fifo, 100, EINVAL, nullptr},
        {zero, 100, EINVAL, nullptr},
        {dir.path(), 100, EINVAL, nullptr},
        {dir.file("file"), 4, EFBIG, nullptr},
        {dir.file("none"), 4, ENOENT, nullptr},
        {dir.file("file"), 5, 0, "12345"},
        {linked, 5, 0, "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        std::string error;
        // Starting at -1 shows that a successful read sets the code to 0 too.
        int err = -1;
        auto data = readRegularFile(c.path, c.limit, &error, &err);
        EXPECT_EQ(err, c.err) << error;
        if (c.content) {
            ASSERT_TRUE(data);
            EXPECT_EQ(*data, c.content);
        } else {
            EXPECT_FALSE(data);
            EXPECT_NE(error.find(c.path), std::string::npos) << error;
        }
    }
}
