/*
 * Runs timers and actions on virtual time, which moves only when a test calls step or tick, so
 * nothing here waits on a real clock. Nodes join the scene first, then get timers or actions, and
 * the tests compare counters and node state after chosen spans. Several tests change the schedule
 * from inside a callback or remove the node halfway.
 */
#include <gtest/gtest.h>

#include "platform/action.h"
#include "tests/fixtures/director_fixture.h"

using namespace platform;

TEST_F(DirectorTest, RepeatingTimersFireOncePerIntervalOfVirtualTime) {
    auto n = Node::create();
    scene->addChild(n);
    int fast = 0, slow = 0, once = 0;
    n->schedule(
        "fast", [&](float) { ++fast; }, 0.3f);
    n->schedule(
        "slow", [&](float) { ++slow; }, 1.0f);
    n->scheduleOnce(
        "once", [&](float) { ++once; }, 1.5f);
    step(3.0f);
    EXPECT_EQ(fast, 10);
    EXPECT_EQ(slow, 3);
    EXPECT_EQ(once, 1);
    // One long frame catches up every interval it spans.
    Director::shared().tick(2.0f);
    // Two intervals of 1.0 fit into the 2.0 frame, so the count goes from 3 to 5.
    EXPECT_EQ(slow, 5);
    n->unschedule("slow");
    step(2.0f);
    EXPECT_EQ(slow, 5);
    EXPECT_FALSE(n->isScheduled("slow"));
}

TEST_F(DirectorTest, TimerMayUnscheduleItselfAndScheduleAnother) {
    auto n = Node::create();
    scene->addChild(n);
    int a = 0, b = 0;
    n->schedule(
        "a",
        [&](float) {
            ++a;
            // The callback goes on using its captures after removing its own timer, so it has to
            // stay alive until it returns.
            n->unschedule("a");
            n->schedule(
                "b", [&](float) { ++b; }, 0.5f);
        },
        0.7f);
    // "a" fires at 0.7, then "b" at 1.2 and 1.7; the extra 0.01 leaves room for rounding.
    step(0.7f + 1.0f + 0.01f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(DirectorTest, PausedDirectorFreezesTimersAndRemovedNodesNeverCallBack) {
    auto n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule(
        "t", [&](float) { ++fired; }, 0.5f);
    // Adding 100 tells the action apart from timer ticks, which add 1.
    n->runAction(sequence(delayTime(1), callFunc([&] { fired += 100; })));
    Director::shared().pause();
    step(2);
    EXPECT_EQ(fired, 0);
    Director::shared().resume();
    step(0.5f);
    EXPECT_EQ(fired, 1);
    n->removeFromParent();
    scene->addChild(n);  // back in the scene, but its timers and actions are gone
    step(2);
    // Another tick and the action's callback would both have come due within these 2 seconds.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, ActionsReachTheirEndStates) {
    auto n = Node::create();
    scene->addChild(n);
    n->setPosition({0, 0});
    n->runAction(moveTo(0.5f, {100, 50}));
    n->runAction(scaleTo(0.25f, 2, 3));
    n->runAction(fadeTo(1.0f, 10));
    step(0.25f);
    // Halfway through the 0.5 move; the tolerance allows for where frames fall.
    EXPECT_NEAR(n->position().x, 50, 1);
    step(1.0f);
    EXPECT_EQ(n->position(), (Vec2{100, 50}));
    EXPECT_EQ(n->scaleX(), 2);
    EXPECT_EQ(n->scaleY(), 3);
    EXPECT_EQ(n->opacity(), 10);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);

    // fadeIn must also make a hidden node visible, not just raise its opacity.
    n->setVisible(false);
    n->runAction(fadeIn(0.2f));
    step(0.3f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->opacity(), 255);
    n->runAction(sequence(fadeOut(0.2f), moveBy(0.2f, {-10, 0})));
    step(0.5f);
    EXPECT_EQ(n->opacity(), 0);
    EXPECT_EQ(n->position(), (Vec2{90, 50}));
}

TEST_F(DirectorTest, SequenceAndSpawnTiming) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    n->runAction(sequence(delayTime(1.5f), callFunc([&] { log.push_back("a"); }),
                          callFunc([&] { log.push_back("b"); })));
    // The spawn lasts as long as its longest branch: 2.0, not the 1.0 of the move.
    n->runAction(spawn(moveTo(1.0f, {10, 0}),
                       sequence(delayTime(2.0f), callFunc([&] { log.push_back("c"); }))));
    step(1.4f);
    EXPECT_TRUE(log.empty());
    step(0.2f);
    // Steps without duration follow at once, so "a" and "b" both run at 1.5, between the checks at
    // 1.4 and 1.6.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    step(0.5f);
    EXPECT_EQ(log.back(), "c");
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(DirectorTest, CallbackMayStopAllActionsOfItsNode) {
    auto n = Node::create();
    scene->addChild(n);
    int later = 0;
    // Stopping from within a running sequence must cancel its own next step as well as the
    // separate delayed sequence.
    n->runAction(sequence(callFunc([&] { n->stopAllActions(); }), callFunc([&] { ++later; })));
    n->runAction(sequence(delayTime(0.1f), callFunc([&] { ++later; })));
    step(1);
    EXPECT_EQ(later, 0);
}
