// The clipboard the app uses: its own in memory until a backend installs the system's.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

namespace {

// Answers unlike the clipboard in memory, with false and a fixed text, so a result shows which of
// the two was asked.
class Recording : public platform::Clipboard {
  public:
    bool setText(const std::string& t) override {
        last = t;
        return false;
    }
    std::string text() override { return "from elsewhere"; }
    std::string last;
};

TEST(Clipboard, KeepsTextInMemoryUntilABackendInstallsItsOwn) {
    EXPECT_TRUE(platform::clipboard().setText("8/8/8/8/8/8/8/K1k5 w - - 0 1"));
    EXPECT_EQ(platform::clipboard().text(), "8/8/8/8/8/8/8/K1k5 w - - 0 1");

    Recording system;
    // Only a pointer to a local object is handed over, so it has to be taken out again before the
    // test ends.
    platform::setClipboard(&system);
    EXPECT_FALSE(platform::clipboard().setText("copied"));
    EXPECT_EQ(system.last, "copied");
    EXPECT_EQ(platform::clipboard().text(), "from elsewhere");

    platform::setClipboard(nullptr);
    // The text kept in memory is still the first one, since "copied" went to the installed
    // clipboard alone.
    EXPECT_EQ(platform::clipboard().text(), "8/8/8/8/8/8/8/K1k5 w - - 0 1");
}

}  // namespace
