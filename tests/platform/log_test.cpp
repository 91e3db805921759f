/*
 * Captures log output through a sink and compares the finished lines. One call gives one line: a
 * trailing newline is dropped, control bytes and invalid UTF-8 are written as hex escapes, and
 * overlong text is cut with a note of its full size.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Log, FormatsOneLinePerCallWithoutDoubleNewline) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    platform::log("cmd = %s", "stop");
    platform::log("errno=%d\n", 32);
    // The sink refers to the local vector, so it has to be removed before the function returns.
    platform::setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"cmd = stop", "errno=32"}));
}

// What a line quotes from outside stays one readable line of bounded length.
TEST(Log, QuotesControlBytesAndCutsLongLines) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // The literal "a\x01" "b\x7F" is split because a hex escape would otherwise take the following
    // b as another digit.
    const struct {
        std::string quoted, written;
    } cases[] = {
        {"e2e4", "e2e4"},
        {"go\ndepth 3\r", "go\\x0Adepth 3\\x0D"},
        {"a\x01"
         "b\x7F",
         "a\\x01b\\x7F"},
        {"\x1B[2J\t", "\\x1B[2J\\x09"},
        {"\xE5\xAF\xB9\xE5\xBC\x88", "\xE5\xAF\xB9\xE5\xBC\x88"},  // UTF-8 stays text
        {"\xFF\xC0\xAF\xE5\xAF", "\\xFF\\xC0\\xAF\\xE5\\xAF"},     // bytes that are no UTF-8
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                       // a surrogate
    };
    for (const auto& c : cases) {
        lines.clear();
        platform::log("puzzle line %.*s", int(c.quoted.size()), c.quoted.data());
        EXPECT_EQ(lines, std::vector<std::string>{"puzzle line " + c.written}) << c.written;
    }
    lines.clear();
    platform::log("a%cb", '\0');  // a NUL inside the line, as binary input brings
    EXPECT_EQ(lines, std::vector<std::string>{"a\\x00b"});
    lines.clear();
    // A lone 0x9B is no valid UTF-8, so each byte grows to four characters. The size in the note
    // is counted before escaping: 12 for the prefix + 1048576 = 1048588.
    const std::string big(1 << 20, '\x9B');
    platform::log("puzzle line %s", big.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("puzzle line \\x9B\\x9B", 0), 0u);
    // The margin of 40 leaves room for the cut note, which takes 25 characters here.
    EXPECT_LE(lines[0].size(), platform::kMaxLogLine + 40);
    EXPECT_NE(lines[0].find(" ... (cut, 1048588 bytes)"), std::string::npos)
        << lines[0].substr(380);
    platform::setLogSink({});
}
