/*
 * Collects log output through a sink and checks that a message's own trailing newline is dropped,
 * clearing the sink before asserting.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Log, FormatsOneLinePerCallWithoutDoubleNewline) {
    std::vector<std::string> lines;
    platform::setLogSink([&](const std::string& l) { lines.push_back(l); });
    platform::log("cmd = %s", "stop");
    platform::log("errno=%d\n", 32);
    platform::setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"cmd = stop", "errno=32"}));
}
