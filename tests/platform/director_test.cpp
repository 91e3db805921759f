/*
 * Drives the director by hand, with ticks of chosen length, and checks how scenes are replaced,
 * how transitions run and who receives keys and touches. A replacement asked for at any moment
 * takes effect in a later step of the frame, so the tests call replaceScene, tick, and only then
 * look at the running scene. Weak pointers and a count of live scenes show when the old one is
 * really gone.
 */
#include <gtest/gtest.h>

#include "platform/action.h"
#include "platform/menu.h"
#include "platform/transition.h"
#include "tests/fixtures/director_fixture.h"

using namespace platform;

namespace {
// A scene that counts its live instances.
struct Counted : Scene {
    // Shared by all instances, so the count holds only the scenes alive at that moment, whoever
    // owns them.
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

// A node that claims every touch and counts them.
struct Claim : Node {
    int n = 0;
    // Counts the touch and then returns true, which claims it.
    bool touchBegan(Touch&) override { return ++n, true; }
};

// Registered for touches in `parent`.
std::shared_ptr<Claim> makeClaim(Node& parent) {
    auto c = std::make_shared<Claim>();
    parent.addChild(c);
    c->registerTouch(0, true);
    return c;
}
}  // namespace

TEST_F(DirectorTest, ReplacingTheSceneFromItsOwnHandlerDestroysItAtTheEndOfTheFrame) {
    auto& d = Director::shared();
    {
        // The inner block ends this reference, so the director is left as the owner and the
        // scene's end depends on it alone.
        auto first = std::make_shared<Counted>();
        d.replaceScene(first);
    }
    scene.reset();
    d.tick(0.016f);
    ASSERT_EQ(Counted::alive, 1);

    bool ranAfterReplace = false;
    std::weak_ptr<Node> weak;
    {
        auto n = Node::create();
        weak = n;
        d.runningScene()->addChild(n);
        n->schedule(
            "t",
            [&, raw = n.get()](float) {
                d.replaceScene(std::make_shared<Counted>());
                // Still alive: the old scene and this node survive the call.
                raw->setTag(42);
                ranAfterReplace = true;
                // The old scene, whose timer is still running, and the new one waiting to take
                // over.
                EXPECT_EQ(Counted::alive, 2);
            },
            0.1f);
    }
    // As long as the timer's interval, so the handler runs in this frame and the old scene is let
    // go before the tick returns.
    d.tick(0.1f);
    EXPECT_TRUE(ranAfterReplace);
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(DirectorTest, MenuHandlerReplacingTheSceneIsSafe) {
    auto& d = Director::shared();
    auto menu = Menu::create();
    auto pic = Node::create();
    pic->setContentSize({50, 50});
    bool called = false;
    auto item = MenuItemSprite::create(pic, nullptr, [&](MenuItem* self) {
        d.replaceScene(Scene::create());
        self->setTag(3);  // the item is still alive
        called = true;
    });
    item->setPosition({100, 100});
    menu->addChild(item);
    scene->addChild(menu);
    std::weak_ptr<Scene> old = scene;
    // The fixture's own reference has to go as well, otherwise the old scene would outlive the
    // replacement and the last check could not hold.
    scene.reset();
    tap({100, 100});
    EXPECT_TRUE(called);
    // The tap only asks for the replacement. The old scene, and with it the item whose handler
    // just ran, stays until the next tick.
    EXPECT_FALSE(old.expired());
    d.tick(0.016f);
    EXPECT_TRUE(old.expired());
}

TEST_F(DirectorTest, BackKeyReachesRunningLayersWithKeyInput) {
    struct Keys : Layer {
        int back = 0, menu = 0;
        void keyBackClicked() override { ++back; }
        void keyMenuClicked() override { ++menu; }
    };
    auto on = std::make_shared<Keys>(), off = std::make_shared<Keys>();
    on->setKeypadEnabled(true);
    scene->addChild(on);
    // This layer is in the running scene too but has no key input switched on, so it must hear
    // nothing.
    scene->addChild(off);
    auto& d = Director::shared();
    d.handleBackKey();
    d.handleMenuKey();
    EXPECT_EQ(on->back, 1);
    EXPECT_EQ(on->menu, 1);
    EXPECT_EQ(off->back, 0);
    on->removeFromParent();
    d.handleBackKey();
    EXPECT_EQ(on->back, 1);
}

TEST_F(DirectorTest, FadeDownTransitionDrawsTilesThenHandsOver) {
    auto& d = Director::shared();
    auto next = Scene::create();
    d.replaceScene(TransitionFadeDown::create(1.5f, next));
    // A short first frame starts the transition without finishing it, and from then on both scenes
    // count as running.
    d.tick(0.016f);
    EXPECT_TRUE(d.inTransition());
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(scene->isRunning());

    // Touches are ignored while the transition runs.
    auto c = makeClaim(*next);
    tap({1, 1});
    EXPECT_EQ(c->n, 0);

    d.drawScene();
    int tiles = 0;
    // The comparison adds 1 for each recorded tile and 0 for any other call.
    for (auto& call : renderer.calls) tiles += call.what == "tile";
    EXPECT_GT(tiles, 0);

    // Longer than the 1.5 seconds of the transition, so this one frame ends it and hands over to
    // the next scene.
    d.tick(1.6f);
    EXPECT_FALSE(d.inTransition());
    EXPECT_EQ(d.runningScene(), next.get());
    EXPECT_FALSE(scene->isRunning());
    tap({1, 1});
    EXPECT_EQ(c->n, 1);

    // The top row fades first, the bottom row last.
    EXPECT_LT(TransitionFadeDown::tileAlpha(0, 16, 0.3f),
              TransitionFadeDown::tileAlpha(15, 16, 0.3f));
    EXPECT_EQ(TransitionFadeDown::tileAlpha(15, 16, 1.0f), 0);
    EXPECT_EQ(TransitionFadeDown::tileAlpha(0, 16, 0.0f), 1);
}

namespace {
// A transition of its own: it records what the director asks of it and draws one fill.
struct RecordingTransition : Transition {
    RecordingTransition(float duration, ScenePtr in) : Transition(duration, std::move(in)) {}
    void begin(ScenePtr out) override {
        // Noted before the pointer is moved on to the base class, after which out would be empty.
        // The overrides record and then call the base, which still does the real work.
        begun.push_back(out.get());
        Transition::begin(std::move(out));
    }
    void advance(float dt) override {
        steps.push_back(dt);
        Transition::advance(dt);
    }
    void drawTransition(Renderer& r) override { r.fillRect({{0, 0}, {1, 1}}, {1, 2, 3, 4}); }
    std::vector<Scene*> begun;
    std::vector<float> steps;
};
}  // namespace

TEST_F(DirectorTest, AnyTransitionRunsThroughTheSameCalls) {
    auto& d = Director::shared();
    auto next = Scene::create();
    int fired = 0;
    next->schedule(
        "t", [&](float) { ++fired; }, 0.15f);
    auto t = std::make_shared<RecordingTransition>(0.5f, next);
    d.replaceScene(t);
    d.tick(0.016f);
    // The transition is itself the running scene while it lasts, and it is given the outgoing
    // scene once.
    EXPECT_EQ(t->begun, std::vector<Scene*>{scene.get()});
    EXPECT_TRUE(d.inTransition());
    EXPECT_EQ(d.runningScene(), t.get());

    // Both scenes' timers run meanwhile; the transition draws in place of them.
    d.tick(0.2f);
    // The frame of 0.016 that began the transition is not among its steps. Its time starts with
    // the next frame, so 0.2 and 0.3 together fill the 0.5.
    EXPECT_EQ(t->steps, std::vector<float>{0.2f});
    EXPECT_EQ(fired, 1);
    d.drawScene();
    // One call in all, so neither scene was drawn beneath the transition's own fill.
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].color, (Color4B{1, 2, 3, 4}));

    d.tick(0.3f);
    EXPECT_FALSE(d.inTransition());
    EXPECT_EQ(d.runningScene(), next.get());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(t->begun.size(), 1u);
}

TEST_F(DirectorTest, TransitionReplacedBeforeItEndsHandsItsIncomingSceneOn) {
    auto& d = Director::shared();
    auto middle = Scene::create(), last = Scene::create();
    auto first = std::make_shared<RecordingTransition>(1.0f, middle);
    d.replaceScene(first);
    d.tick(0.1f);
    auto second = std::make_shared<RecordingTransition>(1.0f, last);
    d.replaceScene(second);
    d.tick(0.1f);
    // The first one's outgoing scene is gone; its incoming one leaves through the second.
    EXPECT_FALSE(scene->isRunning());
    // The second transition starts from the scene the first was bringing in, not from the first
    // transition itself, so middle goes on running as the outgoing scene.
    EXPECT_EQ(second->begun, std::vector<Scene*>{middle.get()});
    EXPECT_TRUE(middle->isRunning());

    // A plain scene cuts the second one short: both of its scenes end.
    auto plain = Scene::create();
    d.replaceScene(plain);
    d.tick(0.1f);
    EXPECT_FALSE(d.inTransition());
    EXPECT_EQ(d.runningScene(), plain.get());
    EXPECT_FALSE(middle->isRunning());
    EXPECT_FALSE(last->isRunning());
    EXPECT_TRUE(plain->isRunning());
}

// The node registers for touches once, in makeClaim. The same scene then leaves and enters again,
// and its registration has to survive that in both ways of replacing.
TEST_F(DirectorTest, ASceneThatReplacesItselfStillTakesTouches) {
    auto c = makeClaim(*scene);
    auto& d = Director::shared();
    // Straight, and as the incoming scene of a transition cut short.
    d.replaceScene(scene);
    d.tick(0.016f);
    tap({1, 1});
    EXPECT_EQ(c->n, 1);
    d.replaceScene(TransitionFadeDown::create(1.0f, scene));
    d.tick(0.016f);
    d.replaceScene(scene);
    d.tick(0.016f);
    EXPECT_FALSE(d.inTransition());
    tap({1, 1});
    EXPECT_EQ(c->n, 2);
}

TEST_F(DirectorTest, StoppedFrameLoopRunsNothing) {
    auto n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->schedule(
        "t", [&](float) { ++fired; }, 0.1f);
    auto& d = Director::shared();
    d.stopAnimation();
    d.mainLoop(1.0f);
    EXPECT_EQ(fired, 0);
    d.startAnimation();
    // The second that passed while stopped is not made up for: one interval of 0.1 gives one call,
    // not eleven.
    d.mainLoop(0.1f);
    EXPECT_EQ(fired, 1);
}
