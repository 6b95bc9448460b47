/*
 * Exercises how touches and keys reach listeners and how the Director switches scenes. Listeners
 * built by the helpers append "name:event" strings to m_events, so a test sends touches through
 * the fixture and compares the whole sequence, which pins both who was asked and in what order.
 * Claiming a touch in onTouchBegan decides who gets its later events, while swallowing decides
 * whether listeners further down are asked at all. Scene changes are only requested from the
 * Director and take effect when step() runs a frame.
 */
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class TouchDispatchTest : public testing_support::SceneFixture {
protected:
    // A node at z-order `z` with a listener that records what it receives.
    Node* addListenerNode(Node* parent, int z, const std::string& name, bool claims,
                          bool swallows) {
        Node* node = Node::create();
        parent->addChild(node, z, name);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The captures are by value because the listener outlives this call; the returned flag
        // decides whether this listener also gets the moves and the end of the touch.
        listener->onTouchBegan = [this, name, claims](Touch*) {
            m_events.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*) { m_events.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*) { m_events.push_back(name + ":ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        // Each call overwrites this, so it refers to the listener added last; it is a plain
        // pointer that does not keep the listener alive.
        m_lastListener = listener;
        return node;
    }
    // A listener with a fixed priority that claims every touch without swallowing it.
    void addFixedListener(int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        const std::string name = "fixed" + std::to_string(priority);
        // No move or end handler is set, so a fixed listener shows up in m_events only when a
        // touch begins.
        listener->onTouchBegan = [this, name](Touch*) {
            m_events.push_back(name + ":began");
            return true;
        };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    }
    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    std::vector<std::string> m_events;
    EventListenerTouchOneByOne* m_lastListener = nullptr;
};

TEST_F(TouchDispatchTest, TopmostNodeIsAskedFirstAndSwallowingStopsTheTouch) {
    addListenerNode(scene(), 0, "board", true, false);
    addListenerNode(scene(), 10, "window", true, true);
    touchBegan({10, 10});
    touchMoved({12, 10});
    touchEnded({12, 10});
    // "board" would claim the touch too, but "window" is above it and swallows, so "board" is not
    // even asked.
    EXPECT_EQ(m_events, (std::vector<std::string>{"window:began", "window:moved", "window:ended"}));
}

TEST_F(TouchDispatchTest, NonSwallowingClaimersAllReceiveTheTouch) {
    addListenerNode(scene(), 0, "low", true, false);
    addListenerNode(scene(), 1, "declines", false, false);
    addListenerNode(scene(), 2, "high", true, false);
    touchBegan({0, 0});
    touchEnded({0, 0});
    // All three are asked from the highest z-order down; "declines" returned false and so gets no
    // end event.
    EXPECT_EQ(m_events, (std::vector<std::string>{"high:began", "declines:began", "low:began",
                                                  "high:ended", "low:ended"}));
}

TEST_F(TouchDispatchTest, DisabledListenerGetsNoTouches) {
    addListenerNode(scene(), 0, "board", true, false);
    addListenerNode(scene(), 10, "window", true, true);
    // This is the window's listener, the last one added. While disabled it neither records nor
    // swallows, so the touch falls through to "board".
    m_lastListener->setEnabled(false);
    touchBegan({10, 10});
    touchEnded({10, 10});
    EXPECT_EQ(m_events, (std::vector<std::string>{"board:began", "board:ended"}));
}

TEST_F(TouchDispatchTest, FixedPriorityListenersAreAskedLowestPriorityFirstAfterTheScene) {
    addFixedListener(5);
    addFixedListener(-1);
    addListenerNode(scene(), 0, "board", true, false);
    addFixedListener(2);
    touchBegan({0, 0});
    // The fixed listeners were added as 5, -1, 2 but are asked as -1, 2, 5, and the scene's node
    // comes before even the negative priority.
    EXPECT_EQ(m_events, (std::vector<std::string>{"board:began", "fixed-1:began", "fixed2:began",
                                                  "fixed5:began"}));
}

TEST_F(TouchDispatchTest, RepeatedTouchIdEndsTheStaleTouchBeforeTheNewOne) {
    // A began for an id already down (its end was lost) is never a second touch of that id:
    // the stale one is cancelled first, so its claimer hears of it once and moves go once.
    addListenerNode(scene(), 0, "board", true, false);
    touchBegan({0, 0}, 3);
    touchBegan({5, 5}, 3);
    touchMoved({6, 5}, 3);
    touchEnded({6, 5}, 3);
    // The second began yields two entries, an end for the stale touch and then a new began. The
    // single move and the last end belong to the new touch.
    EXPECT_EQ(m_events, (std::vector<std::string>{"board:began", "board:ended", "board:began",
                                                  "board:moved", "board:ended"}));
}

TEST_F(TouchDispatchTest, DrawingOrderFollowsTheTreeNotTheRegistration) {
    Node* back = Node::create();
    Node* front = Node::create();
    scene()->addChild(back, 1);
    scene()->addChild(front, 2);
    // The child of the front node is drawn after every child of the back node.
    addListenerNode(front, -5, "frontChild", true, true);
    // Z-order counts only among siblings: 100 under the back node still lies below -5 under the
    // front node. The back child is also registered last, so registration order cannot explain the
    // result.
    addListenerNode(back, 100, "backChild", true, true);
    tap({0, 0});
    EXPECT_EQ(m_events.front(), "frontChild:began");
}

TEST_F(TouchDispatchTest, RemovedNodesStopListening) {
    Node* node = addListenerNode(scene(), 0, "gone", true, true);
    addListenerNode(scene(), -1, "below", true, true);
    // This node is on top and swallows, so if it were still listening "below" would receive
    // nothing.
    node->removeFromParent();
    tap({0, 0});
    EXPECT_EQ(m_events, (std::vector<std::string>{"below:began", "below:ended"}));
}

TEST_F(TouchDispatchTest, ListenerRemovedMidTouchGetsNoMore) {
    Node* node = addListenerNode(scene(), 0, "n", true, true);
    touchBegan({0, 0});
    // The node has already claimed the touch at this point, so removal must also end the delivery
    // of a touch in progress, with no closing end event.
    dispatcher()->removeEventListenersForTarget(node);
    touchMoved({1, 1});
    touchEnded({1, 1});
    EXPECT_EQ(m_events, (std::vector<std::string>{"n:began"}));
}

TEST_F(TouchDispatchTest, BackKeyReachesKeyboardListeners) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<KeyCode> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode key) { keys.push_back(key); };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // The key is sent straight to the dispatcher, with no frame or touch in between.
    dispatcher()->dispatchKeyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::KEY_BACK});
}

TEST_F(TouchDispatchTest, ReplacedSceneHandsOverOnTheNextFrame) {
    addListenerNode(scene(), 0, "old", true, true);
    Scene* next = Scene::create();
    addListenerNode(next, 0, "new", true, true);
    Director::getInstance()->replaceScene(next);
    // replaceScene only queues the change; the old scene keeps running until the next frame.
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene());
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    tap({0, 0});
    EXPECT_EQ(m_events, (std::vector<std::string>{"new:began", "new:ended"}));
}

TEST_F(TouchDispatchTest, PushAndPopRestoreTheScene) {
    Scene* shop = Scene::create();
    Director::getInstance()->pushScene(shop);
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), shop);
    // The pushed-over scene stops running but stays on the Director's stack, so popScene can bring
    // the same object back.
    EXPECT_FALSE(scene()->isRunning());
    Director::getInstance()->popScene();
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene());
    EXPECT_TRUE(scene()->isRunning());
}

} // namespace
