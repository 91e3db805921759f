/*
 * Checks the node tree through what a frame actually draws. Boxes are put into the fixture's
 * running scene, the director draws it, and the recorded fills show order, colour and opacity.
 * Geometry, label sizes and changes of parent are read straight from the nodes.
 */
#include "platform/node.h"

#include <gtest/gtest.h>

#include "platform/label.h"
#include "platform/scene.h"
#include "tests/fixtures/director_fixture.h"

using namespace platform;

namespace {
// A node that draws one filled rect of its content size, named by its tag.
class Box : public Node {
  public:
    explicit Box(Size s) { setContentSize(s); }
    void draw(Renderer& r, const Transform& t, uint8_t o) override {
        // Two transformed corners describe the box only while the transform scales and moves; a
        // rotated box would need all four.
        Vec2 a = t.apply({0, 0}), b = t.apply({contentSize().width, contentSize().height});
        r.fillRect({a, {b.x - a.x, b.y - a.y}}, tint(o));
    }
};
std::shared_ptr<Box> box(float w = 10, float h = 10) { return std::make_shared<Box>(Size{w, h}); }
}  // namespace

TEST_F(DirectorTest, ChildrenDrawByZThenInsertionAndAreFoundByTag) {
    auto a = box(), b = box(), c = box(), d = box();
    scene->addChild(a, 2, 1);
    scene->addChild(b, 0, 2);
    scene->addChild(c, 2, 3);
    scene->addChild(d, -1, 4);
    Director::shared().drawScene();
    std::vector<uint8_t> order;
    // Identify each fill by a distinct colour.
    for (auto* n : {a.get(), b.get(), c.get(), d.get()}) n->setColor({uint8_t(n->tag()), 0, 0});
    // The scene has now been drawn twice, yet four fills are expected below: the recorder keeps
    // just the latest frame.
    Director::shared().drawScene();
    for (auto& call : renderer.calls) order.push_back(call.color.r);
    // d has z -1 and b has z 0; a and c share z 2, so the order of adding decides between them.
    EXPECT_EQ(order, (std::vector<uint8_t>{4, 2, 1, 3}));
    EXPECT_EQ(scene->getChildByTag(3), c.get());
    EXPECT_EQ(scene->getChildByTag(99), nullptr);

    b->setZOrder(5);
    Director::shared().drawScene();
    EXPECT_EQ(renderer.calls.back().color.r, 2);
    scene->removeChildByTag(2);
    EXPECT_EQ(scene->getChildByTag(2), nullptr);
    // The local shared_ptr keeps b alive after its removal, so its cleared parent can still be
    // checked.
    EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(DirectorTest, PositionAnchorScaleAndSpaces) {
    auto parent = box(100, 100);
    parent->setPosition({200, 300});  // anchor (0.5, 0.5): origin at (150, 250)
    parent->setScale(2);              // origin at (100, 200)
    auto child = box(10, 20);
    child->setAnchorPoint({0, 1});
    child->setPosition({10, 10});
    parent->addChild(child);
    scene->addChild(parent);

    // The size doubles to 200 x 200, and half of it is taken off the position: 200 - 100 = 100 and
    // 300 - 100 = 200.
    EXPECT_EQ(parent->boundingBox(), (Rect{{100, 200}, {200, 200}}));
    // The anchor is the corner at full height, so the origin lies 20 below the position: 10 - 20 =
    // -10.
    EXPECT_EQ(child->boundingBox(), (Rect{{10, -10}, {10, 20}}));
    // The child's origin (10, -10) is doubled by the parent and added to the parent's origin: 100
    // + 20 = 120 and 200 - 20 = 180.
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), (Vec2{120, 180}));
    EXPECT_EQ(child->convertToNodeSpace({120, 180}), (Vec2{0, 0}));
    // Measured from the anchor at (0, 20) instead of the origin, the same point is (0, -20).
    EXPECT_EQ(child->convertToNodeSpaceAR({120, 180}), (Vec2{0, -20}));

    child->setScaleX(-1);  // mirrored: the rectangle still has a positive size
    EXPECT_EQ(child->boundingBox(), (Rect{{0, -10}, {10, 20}}));
}

TEST_F(DirectorTest, HiddenNodesAndTheirChildrenAreNotDrawnAndOpacityCascades) {
    auto parent = box(), child = box();
    parent->addChild(child);
    scene->addChild(parent);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor({255, 0, 255});
    child->setColor({255, 255, 0});
    Director::shared().drawScene();
    ASSERT_EQ(renderer.calls.size(), 2u);
    // 128 * 128 / 255 is about 64. The parent's colour has no effect on the child.
    EXPECT_EQ(renderer.calls[1].color, (Color4B{255, 255, 0, 64}));  // own colour, faded twice

    // A colour layer's alpha is its fill's: what lies on a dimming layer stays opaque.
    auto dim = LayerColor::create({0, 0, 0, 100});
    auto panel = box();
    dim->addChild(panel);
    scene->removeAllChildren();
    scene->addChild(dim);
    Director::shared().drawScene();
    ASSERT_EQ(renderer.calls.size(), 2u);
    EXPECT_EQ(renderer.calls[0].color, (Color4B{0, 0, 0, 100}));
    EXPECT_EQ(renderer.calls[1].color, (Color4B{255, 255, 255, 255}));

    dim->setVisible(false);
    Director::shared().drawScene();
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(DirectorTest, LabelSizeComesFromTheTextEngine) {
    auto l = Label::create("abcd", "Verdana", 40);
    // The fixed metrics give half the font size per character: 4 * 20 = 80. Below, the widest line
    // has 6 characters, so 120, and two lines of 40 make 80.
    EXPECT_EQ(l->contentSize(), (Size{80, 40}));
    l->setString("ab\nabcdef");
    EXPECT_EQ(l->contentSize(), (Size{120, 80}));
    l->setDimensions({300, 0});
    EXPECT_EQ(l->contentSize().width, 300);
}

TEST_F(DirectorTest, ReaddingAChildMovesItToTheNewParent) {
    auto a = box(), b = box(), c = box();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(c);
    // c is not removed from a first; adding it to b has to do that, and c must still count as
    // running in the live scene.
    b->addChild(c, 0, 7);
    EXPECT_TRUE(a->children().empty());
    EXPECT_EQ(b->getChildByTag(7), c.get());
    EXPECT_TRUE(c->isRunning());
}
