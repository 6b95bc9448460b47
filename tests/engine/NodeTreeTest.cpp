/*
 * Checks the node tree: child order, lookup, ownership, transforms, cascading colour and opacity,
 * and what removal from the scene stops. New nodes belong to the autorelease pool until a step
 * drains it, after which only a parent or another holder keeps them alive. Tests that never step
 * can therefore use bare pointers throughout.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class NodeTreeTest : public testing_support::SceneFixture {};

// Reads the children straight after the changes, so the order must already be right without a step
// or a draw in between.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (const Node* child : parent->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

TEST_F(NodeTreeTest, ChildrenSortByZOrderAndTiesKeepInsertionOrder) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 5, "c");
    parent->addChild(Node::create(), 1, "a");
    parent->addChild(Node::create(), 5, "d");
    parent->addChild(Node::create(), 1, "b");
    parent->addChild(Node::create(), -2, "under");
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"under", "a", "b", "c", "d"}));
    // Among the nodes at 5, "c" was added first, "a" third and "d" fourth by insertion, leaving
    // "a" between the two.
    parent->getChildByName("a")->setLocalZOrder(5);
    // A changed z-order keeps the node's original insertion order for ties.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"under", "b", "c", "a", "d"}));
}

TEST_F(NodeTreeTest, LookupByNameAndTagIsDirectChildrenOnly) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    child->addChild(Node::create(), 0, "grandchild");
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("grandchild"), nullptr);
    EXPECT_NE(child->getChildByName("grandchild"), nullptr);
}

TEST_F(NodeTreeTest, AutoreleasedNodesSurviveOnlyWhenOwned) {
    RefPtr<Node> kept(Node::create());
    Node* owned = Node::create();
    scene()->addChild(owned);
    // One reference is the pool's and one is kept's. The step drains the pool, which leaves one;
    // for the other node that one is the scene's.
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    step();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(owned->getReferenceCount(), 1u);
    // Without this extra reference, removal would drop the last one and the checks below would
    // read a destroyed node.
    owned->retain();
    owned->removeFromParent();
    EXPECT_EQ(owned->getParent(), nullptr);
    EXPECT_EQ(owned->getReferenceCount(), 1u);
    owned->release();
}

TEST_F(NodeTreeTest, WorldPositionFollowsAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({50, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);
    scene()->addChild(parent);
    // 100 + 2 × 10 = 120, while y stays at 200. The point (25, 10) is the anchor in the child's
    // own space, half of 50×20, so it maps to the same place.
    EXPECT_TRUE(child->getWorldPosition().equals({120, 200}));
    EXPECT_TRUE(child->convertToWorldSpace({25, 10}).equals({120, 200}));
    EXPECT_TRUE(child->convertToNodeSpace({120, 200}).equals({25, 10}));

    parent->setRotation(90); // clockwise: +x turns to -y
    // The scaled offset (20, 0) turns into (0, -20), giving (100, 180). The bounding box is in the
    // parent's space, so the parent's rotation and scale leave its width at 50 and its middle at
    // 10.
    EXPECT_TRUE(child->getWorldPosition().equals({100, 180}));
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.getMidX(), 10, 1e-3);
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 × 128 / 255 is about 64.3, stored as 64. Colour multiplies the same way per channel: 255
    // × 128 / 255 = 128 for red, and 0 for green.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
    Node* late = Node::create();
    parent->addChild(late);
    // A node added after the parent's opacity was set still picks it up on being added: 255 × 128
    // / 255 = 128.
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTreeTest, RemovalWithCleanupStopsActionsAndLeavesTheScene) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene()->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    child->schedule([](float) {}, 0.1f, "tick");
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(child->isScheduled("tick"));
}

} // namespace
