#include "desktop/engine_install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/fixtures/scratch.h"

namespace {

namespace fs = std::filesystem;

TEST(EngineInstall, CopiesExecutableAndReplacesAnOldCopy) {
    const fs::path dir = scratchPath("install");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "engine-v1") << "v1";
    std::ofstream(dir / "engine-v2") << "v2";
    const std::string files = (dir / "data" / "files").string();
    std::string error;
    ASSERT_TRUE(desktop::installEngine((dir / "engine-v1").string(), files, &error)) << error;
    // The target folder now exists and already holds v1, so this call takes the replacing path.
    ASSERT_TRUE(desktop::installEngine((dir / "engine-v2").string(), files, &error)) << error;
    const fs::path placed = fs::path(files) / "engine.exe";
    std::ifstream in(placed);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "v2");
    EXPECT_EQ(access(placed.c_str(), X_OK), 0);
    EXPECT_FALSE(fs::exists(fs::path(files) / "engine.exe.tmp"));
}

TEST(EngineInstall, NeverWritesOrMakesExecutableWhatItsTemporaryNameLinksTo) {
    const fs::path dir = scratchPath("install-link");
    fs::remove_all(dir);
    fs::create_directories(dir / "files");
    std::ofstream(dir / "engine") << "engine";
    std::ofstream(dir / "victim") << "untouched";
    // Without an execute bit here, the access check below can tell whether permissions were
    // changed through the link.
    fs::permissions(dir / "victim", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(dir / "victim", dir / "files" / "engine.exe.tmp");
    std::string error;
    ASSERT_TRUE(desktop::installEngine((dir / "engine").string(), (dir / "files").string(), &error))
        << error;
    std::ifstream victim(dir / "victim");
    std::string content;
    victim >> content;
    EXPECT_EQ(content, "untouched");
    EXPECT_NE(access((dir / "victim").c_str(), X_OK), 0);
    EXPECT_EQ(access((dir / "files" / "engine.exe").c_str(), X_OK), 0);
    // symlink_status looks at the link itself, so a link left behind would be noticed even if its
    // target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "files" / "engine.exe.tmp")));
    fs::remove_all(dir);
}

TEST(EngineInstall, MissingEngineSaysSo) {
    std::string error;
    EXPECT_FALSE(
        desktop::installEngine(scratchPath("none") + "/engine.exe", scratchPath("files"), &error));
    EXPECT_NE(error.find("no engine program"), std::string::npos);
}

}  // namespace
