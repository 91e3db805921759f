#include "desktop/script_player.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using desktop::ScriptPlayer;
using State = ScriptPlayer::State;

class Recorder : public desktop::ScriptHost {
  public:
    void touchBegan(platform::Vec2 p) override { add("began", p); }
    void touchMoved(platform::Vec2 p) override { add("moved", p); }
    void touchEnded(platform::Vec2 p) override { add("ended", p); }
    void backKey() override { log.push_back("back"); }
    void menuKey() override { log.push_back("menu"); }
    void background() override { log.push_back("background"); }
    void foreground() override { log.push_back("foreground"); }
    bool shot(const std::string& file) override {
        log.push_back("shot " + file);
        return file != "fail.png";
    }
    void add(const char* what, platform::Vec2 p) {
        log.push_back(std::string(what) + " " + std::to_string(std::lround(p.x)) + "," +
                      std::to_string(std::lround(p.y)));
    }
    std::vector<std::string> log;
};

ScriptPlayer player(const char* text) {
    desktop::ScriptError error;
    auto script = desktop::parseScript(text, &error);
    EXPECT_TRUE(script) << error.message;
    return ScriptPlayer(*script);
}

TEST(ScriptPlayer, OneCommandPerFrameWaitsInTimeAndGesturesSpanFrames) {
    Recorder host;
    auto p = player("tap 10 20\nkey back\nwait 1\ndrag 0 0 100 50 0.5\nshot a.png\nkey menu\n");
    // Frames at these times (seconds).
    const double frames[] = {0, 0.1, 0.2, 0.3, 0.9, 1.2, 1.3, 1.5, 1.7, 1.85, 1.9, 2.0, 2.1};
    std::vector<State> states;
    for (double t : frames) states.push_back(p.step(t, host));
    const std::vector<std::string> want = {
        "began 10,20", "ended 10,20", "back",
        // wait 1 from 0.3: nothing at 0.9 and 1.2; the drag starts at 1.3
        "began 0,0", "moved 40,20", "moved 80,40", "moved 100,50", "ended 100,50", "shot a.png",
        "menu"};
    EXPECT_EQ(host.log, want);
    EXPECT_EQ(states[11], State::Running);
    EXPECT_EQ(states[12], State::Finished);
}

TEST(ScriptPlayer, QuitAndFailedShotStop) {
    Recorder host;
    auto quits = player("background\nquit\nforeground\n");
    EXPECT_EQ(quits.step(0, host), State::Running);
    EXPECT_EQ(quits.step(0, host), State::Quit);
    EXPECT_EQ(host.log, std::vector<std::string>{"background"});

    auto fails = player("\nshot fail.png\nquit\n");
    EXPECT_EQ(fails.step(0, host), State::Failed);
    EXPECT_EQ(fails.failure(), "line 2: cannot write fail.png");
}

// An await goes on at the first line heard that begins with its text, counting the lines
// of the command before it; each line serves one await; none in time fails the script.
TEST(ScriptPlayer, AwaitGoesOnOnceALineBeginsWithItsText) {
    Recorder host;
    auto p = player("tap 1 1\nawait 2 ponder\nawait 2 ponder\nkey back\nawait 2 done\n");
    p.step(0, host);    // the tap presses
    p.step(0.1, host);  // and lifts: the app logs
    p.heard("cmd = go ponder");
    p.heard("ponder e7e5");
    EXPECT_EQ(p.step(0.2, host), State::Running);  // the first await is taken
    EXPECT_EQ(p.step(0.3, host), State::Running);  // and has heard its line
    EXPECT_EQ(p.step(0.4, host), State::Running);  // the second is taken
    EXPECT_EQ(p.step(1.0, host), State::Running);  // and waits: that line is used up
    p.heard("ponder (none");
    EXPECT_EQ(p.step(1.1, host), State::Running);
    // Lines before the command ahead of an await do not count.
    p.heard("done too early");
    EXPECT_EQ(p.step(1.2, host), State::Running);  // "key back"
    EXPECT_EQ(host.log, (std::vector<std::string>{"began 1,1", "ended 1,1", "back"}));
    EXPECT_EQ(p.step(1.3, host), State::Running);
    p.heard("not done");
    EXPECT_EQ(p.step(3.2, host), State::Running);
    EXPECT_EQ(p.step(3.4, host), State::Failed);
    EXPECT_EQ(p.failure(), "line 5: no log line began with \"done\" within 2 s");
}

}  // namespace
