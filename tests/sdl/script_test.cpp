/*
 * Checks desktop::parseScript on texts held in the tests: one script that uses every command, then
 * a table of faulty ones. A good text gives a list of commands with their kinds, arguments and
 * line numbers; a bad one gives no list and fills ScriptError with the line and the reason.
 */
#include "desktop/script.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseScript;
using desktop::ScriptError;
using Kind = desktop::ScriptCommand::Kind;

TEST(Script, ReadsEveryCommand) {
    ScriptError error;
    auto script = parseScript(
        "# a comment\n"
        "wait 1.5\n"
        "\n"
        "tap 160 240\n"
        "  drag 10 20 300 20.5 0.25  \n"
        "key back\nkey menu\nbackground\nforeground\nshot out/menu.png\nquit\n"
        "await 12.5 ponder  (none\n",
        &error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    ASSERT_EQ(script->size(), 10u);
    const auto& s = *script;
    EXPECT_EQ(s[0].kind, Kind::Wait);
    // 1.5, 0.25, 20.5 and 12.5 are exact in binary, so plain equality of floats works.
    EXPECT_EQ(s[0].seconds, 1.5f);
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].kind, Kind::Tap);
    EXPECT_EQ(s[1].from, (platform::Vec2{160, 240}));
    EXPECT_EQ(s[2].kind, Kind::Drag);
    EXPECT_EQ(s[2].from, (platform::Vec2{10, 20}));
    EXPECT_EQ(s[2].to, (platform::Vec2{300, 20.5f}));
    EXPECT_EQ(s[2].seconds, 0.25f);
    EXPECT_EQ(s[2].line, 5);
    const Kind rest[] = {Kind::KeyBack,    Kind::KeyMenu, Kind::Background,
                         Kind::Foreground, Kind::Shot,    Kind::Quit};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s[3 + i].kind, rest[i]);
    EXPECT_EQ(s[7].file, "out/menu.png");
    EXPECT_EQ(s[9].kind, Kind::Await);
    EXPECT_EQ(s[9].seconds, 12.5f);
    // The script has two spaces before the bracket; the stored text has one.
    EXPECT_EQ(s[9].text, "ponder (none");
}

// One bad line rejects the whole text, even after a good one. Only a part of each message is
// compared, so the words around it may change.
TEST(Script, MalformedLineGivesItsNumberAndWhy) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command \"jump\""},
        {"wait\n", 1, "\"wait\" takes SECONDS"},
        {"wait soon\n", 1, "\"soon\" is not a number"},
        {"wait -1\n", 1, "negative"},
        {"tap 1\n", 1, "\"tap\" takes X Y"},
        {"tap 1 2 3\n", 1, "\"tap\" takes X Y"},
        {"tap 1 2y\n", 1, "\"2y\" is not a number"},
        {"\n\ndrag 1 2 3 4\n", 3, "X1 Y1 X2 Y2 SECONDS"},
        {"key home\n", 1, "unknown key \"home\""},
        {"key\n", 1, "back or menu"},
        {"shot\n", 1, "FILE.png"},
        {"shot menu.jpg\n", 1, "must end in .png"},
        {"quit now\n", 1, "\"quit\" takes nothing"},
        {"tap nan 2\n", 1, "\"nan\" is not a number"},
        {"await 5\n", 1, "\"await\" takes SECONDS TEXT"},
        {"await soon ponder\n", 1, "\"soon\" is not a number"},
        {"await -1 ponder\n", 1, "negative"},
    };
    for (const Case& c : cases) {
        ScriptError error;
        EXPECT_FALSE(parseScript(c.text, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.says), std::string::npos)
            << c.text << " -> " << error.message;
    }
}

}  // namespace
