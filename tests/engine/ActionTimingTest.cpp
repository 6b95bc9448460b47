/*
 * Pins down when actions run, finish and stop, counted in frames of 1/60 s. Tests hang nodes on
 * the fixture's scene, give them actions and step the director by hand, so the expected values
 * follow from arithmetic and not from a clock. Call-backs within sequences record the moment
 * something happened. The later tests cover the order of nodes and actions, and changes made from
 * a call-back while the manager is in the middle of a frame.
 */
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::FRAME_DT;

namespace {

class ActionTimingTest : public testing_support::SceneFixture {
protected:
    // The new node hangs on the running scene, without which its actions would not advance.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    // Frames stepped until `done` becomes true (at most `limit`).
    template <class Done> int framesUntil(Done done, int limit = 1000) {
        // Counting starts at 1 because the step comes before the check: a result of 1 means "done
        // in the first frame".
        for (int frame = 1; frame <= limit; ++frame) {
            step();
            if (done()) {
                return frame;
            }
        }
        // No test expects -1, so running into the limit shows up as a failed comparison.
        return -1;
    }
};

// The frame count is the duration times 60, rounded up: 0.06 s is 3.6 frames and ends in the
// fourth. A duration of zero still needs one frame to run.
struct DurationCase {
    float duration;
    int frames; // at 60 frames per second
};

class ActionDurationTest : public ActionTimingTest,
                           public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ActionDurationTest, EndsInTheFrameTheDurationIsReached) {
    Node* node = addNode();
    bool ended = false;
    // The call-back has no duration, so it runs in the same frame in which the move ends and marks
    // that frame.
    node->runAction(Sequence::create(MoveBy::create(GetParam().duration, {60, 0}),
                                     CallFunc::create([&] { ended = true; })));
    EXPECT_EQ(framesUntil([&] { return ended; }), GetParam().frames);
    // The last frame may pass the end of the move, as with 0.06 s, but the position must stop
    // exactly at the target.
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
}

INSTANTIATE_TEST_SUITE_P(Durations, ActionDurationTest,
                         ::testing::Values(DurationCase{0.06f, 4}, DurationCase{0.15f, 9},
                                           DurationCase{0.5f, 30}, DurationCase{1.0f, 60},
                                           DurationCase{0.0f, 1}),
                         [](const auto& testInfo) {
                             // Named by frame count, which differs in every case. Another case
                             // with the same count would need a different naming, as gtest wants
                             // unique names.
                             return "Frames" + std::to_string(testInfo.param.frames);
                         });

TEST_F(ActionTimingTest, SequenceDurationsAddUpExactly) {
    // Ten steps of 0.06 s end together with one delay of 0.6 s.
    Node* node = addNode();
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < 10; ++i) {
        steps.push_back(MoveBy::create(0.06f, {1, 0}));
    }
    bool sequenceDone = false, delayDone = false;
    steps.push_back(CallFunc::create([&] { sequenceDone = true; }));
    node->runAction(Sequence::create(steps));
    node->runAction(
        Sequence::create(DelayTime::create(0.6f), CallFunc::create([&] { delayDone = true; })));
    // Ten times 3.6 frames makes 36. If each step were rounded up to whole frames, the sequence
    // would take 40 and fall behind the single delay.
    EXPECT_EQ(framesUntil([&] { return sequenceDone; }), 36);
    EXPECT_TRUE(delayDone);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionTimingTest, LeftoverTimeFlowsIntoTheNextAction) {
    // With 0.25 s frames the first move ends mid-frame; the rest of that frame moves on.
    Node* node = addNode();
    node->runAction(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), MoveBy::create(1.0f, {100, 0})));
    // The first move takes 0.1 s of the frame. The remaining 0.15 s goes to the second, at 100
    // units per second: 10 + 15.
    step(1, 0.25f);
    EXPECT_NEAR(node->getPositionX(), 10 + 15, 1e-3);
}

TEST_F(ActionTimingTest, ActionStartedDuringAFrameBeginsNextFrame) {
    Node* node = addNode();
    Node* other = addNode();
    // The delay ends in the sixth frame, and the call-back then gives the other node a move. That
    // node must still be at 0 after this frame and have moved 60 / 60 = 1 unit after the next.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         other->runAction(MoveBy::create(1, {60, 0}));
                                     })));
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    step();
    EXPECT_NEAR(other->getPositionX(), 1, 1e-3);
}

TEST_F(ActionTimingTest, SpawnEndsWithItsLongestAction) {
    Node* node = addNode();
    bool ended = false;
    node->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.2f, 2), FadeOut::create(1.0f)),
                                     CallFunc::create([&] { ended = true; })));
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_FALSE(ended);
    // 12 of the fade's 60 frames have passed, so 48 remain. The call-back waits for the fade,
    // although the scaling is long finished.
    EXPECT_EQ(framesUntil([&] { return ended; }), 48);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTimingTest, RepeatAndRepeatForever) {
    Node* node = addNode();
    int calls = 0;
    // Three rounds of 0.1 s are over after 0.3 s. The rest of the second shows that no fourth
    // round starts and that the finished repeat leaves the node.
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    Node* spinner = addNode();
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    stepSeconds(1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    stepSeconds(1.5f);
    // 2.5 s at 90 degrees per second. The rounds add up, since RotateBy works from the current
    // angle.
    EXPECT_NEAR(spinner->getRotation(), 225, 1e-2);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
}

// A long frame restarts a repeat as often as it covers, the rest of the frame passing on each
// time; a call-back stopping its own repeat ends it at once, in the middle of such a frame.
TEST_F(ActionTimingTest, RepeatForeverRestartsWithinALongFrameUntilItsCallBackStopsIt) {
    Node* node = addNode();
    int calls = 0;
    // Declared ahead of the lambda, which holds it by reference: the action to stop is known only
    // once runAction has returned.
    Action* repeat = nullptr;
    // `stopAt` is captured by value, because the parameter is gone by the time the call-back runs.
    auto ticking = [&](int stopAt) {
        return RepeatForever::create(Sequence::create(CallFunc::create([&, stopAt] {
                                                          if (++calls == stopAt) {
                                                              node->stopAction(repeat);
                                                          }
                                                      }),
                                                      DelayTime::create(0.1f)));
    };
    // The count is raised before it is compared, so 0 never matches and this repeat does not stop
    // itself.
    repeat = node->runAction(ticking(0));
    step(1, 0.35f); // runs at 0, 0.1, 0.2 and 0.3
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();

    calls = 0;
    repeat = node->runAction(ticking(2));
    // The call-back runs at 0 and again at 0.1 s, where it stops the repeat. The time left would
    // have allowed two more rounds, at 0.2 and 0.3 s.
    step(1, 0.35f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Another long frame shows that nothing of the stopped repeat is left to run.
    step(1, 0.35f);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionTimingTest, TagsFindAndStopActions) {
    Node* node = addNode();
    Action* jump = node->runAction(MoveBy::create(1, {0, 20}));
    jump->setTag(50);
    node->runAction(ScaleTo::create(1, 2))->setTag(98);
    EXPECT_EQ(node->getActionByTag(50), jump);
    // Stopped before the first frame, so the node's y must still be 0 at the end, while the
    // scaling under the other tag runs to its target.
    node->stopActionByTag(50);
    EXPECT_EQ(node->getActionByTag(50), nullptr);
    EXPECT_NE(node->getActionByTag(98), nullptr);
    stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    // An action that has finished can no longer be found by its tag, just like a stopped one.
    EXPECT_EQ(node->getActionByTag(98), nullptr);
}

TEST_F(ActionTimingTest, CallBackStoppingItsOwnSequenceEndsIt) {
    Node* node = addNode();
    bool afterStop = false;
    // Both call-backs are instant and would run in the same frame. The sequence must therefore
    // notice the stop between two of its own steps, not only at the next frame.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { afterStop = true; })));
    step(2);
    EXPECT_FALSE(afterStop);
}

TEST_F(ActionTimingTest, RemoveSelfTakesTheNodeOutOfTheTree) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    stepSeconds(0.1f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ActionTimingTest, ShowHideAndEasingEndOnTarget) {
    Node* node = addNode();
    node->setVisible(false);
    // The three eased actions take 0.3 s each, 0.9 s in all; Show and Hide at the ends add no
    // time.
    node->runAction(
        Sequence::create(Show::create(), EaseBackOut::create(MoveTo::create(0.3f, {100, 50})),
                         EaseBackIn::create(ScaleTo::create(0.3f, 0.5f)),
                         EaseInOut::create(FadeTo::create(0.3f, 128), 2), Hide::create()));
    step();
    EXPECT_TRUE(node->isVisible());
    // Ten frames have now passed, about 0.167 s of the 0.3 s move, so x is read a little past the
    // halfway time.
    stepSeconds(0.15f);
    // Back-out overshoots its target on the way.
    EXPECT_GT(node->getPositionX(), 50);
    // This brings the total to about 1.07 s, enough for the whole sequence. Easing bends the path
    // but must land exactly on each target.
    stepSeconds(0.9f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(node->getScale(), 0.5f);
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTimingTest, TargetsStepInTheOrderFirstGivenAnActionTheirActionsInOrder) {
    Node* first = addNode();
    Node* second = addNode();
    std::vector<std::string> calls;
    auto record = [&calls](const char* name) {
        return CallFunc::create([&calls, name] { calls.emplace_back(name); });
    };
    first->runAction(record("first.a"));
    second->runAction(record("second.a"));
    // Given last, yet it runs before "second.a": the nodes are stepped in turn, each with all its
    // actions, and `first` was given an action before `second` was.
    first->runAction(record("first.b"));
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.a", "first.b", "second.a"}));
}

// More actions than a node keeps beside its record, one stopped in the middle and more added
// from a call-back: the rest keep their order, the added ones run from the next frame.
TEST_F(ActionTimingTest, ManyActionsOnOneNodeKeepTheirOrderThroughRemovalAndAddition) {
    Node* node = addNode();
    std::vector<std::string> calls;
    auto record = [&calls](std::string name) {
        // The call comes at the start of each round and the delay follows, so a name is recorded
        // in the action's first frame and then once a second.
        return RepeatForever::create(Sequence::create(
            CallFunc::create([&calls, name] { calls.push_back(name); }), DelayTime::create(1)));
    };
    for (int i = 0; i < 7; ++i) {
        Action* action = node->runAction(record("a" + std::to_string(i)));
        action->setTag(i);
    }
    // This is the node's eighth action and runs after the seven repeats, so a3 has already
    // recorded its name in this frame when it is stopped.
    node->runAction(CallFunc::create([&] {
        node->stopActionByTag(3);
        node->runAction(record("late"));
    }));
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "a2", "a3", "a4", "a5", "a6"}));
    calls.clear();
    // Together with the first step this makes 60 frames, one full round for the actions that
    // started then.
    step(59); // "late" starts in the first of these frames; the others repeat in the last
    EXPECT_EQ(calls, (std::vector<std::string>{"late", "a0", "a1", "a2", "a4", "a5", "a6"}));
    // Seven repeats minus a3 plus "late". The call-back action itself has finished and no longer
    // counts.
    EXPECT_EQ(node->getNumberOfRunningActions(), 7u);
}

// Enough nodes to fill several blocks of the per-target table; most stop (the table packs its
// holes), then a stopped node starts again: it now steps last.
TEST_F(ActionTimingTest, TargetOrderHoldsWhenMostNodesStopAndOneStartsAgain) {
    std::vector<Node*> nodes;
    std::vector<int> calls;
    auto record = [&calls](int index) {
        return RepeatForever::create(Sequence::create(
            CallFunc::create([&calls, index] { calls.push_back(index); }), DelayTime::create(1)));
    };
    for (int i = 0; i < 200; ++i) {
        nodes.push_back(addNode());
        nodes.back()->runAction(record(i));
    }
    // Every tenth node keeps its action, so 20 of the 200 remain. No frame has run yet, so the
    // stopped ones have recorded nothing.
    for (int i = 0; i < 200; ++i) {
        if (i % 10 != 0) {
            nodes[i]->stopAllActions();
        }
    }
    // Node 5 lost its place when its last action was stopped. A new action puts it behind node
    // 190, not back between 0 and 10.
    nodes[5]->runAction(record(5));
    step();
    std::vector<int> expected;
    for (int i = 0; i < 200; i += 10) {
        expected.push_back(i);
    }
    expected.push_back(5);
    EXPECT_EQ(calls, expected);
}

// Actions added by a call-back wait apart until the frame ends; in that frame they are still
// found, counted, paused and stopped like the node's others.
TEST_F(ActionTimingTest, ActionAddedDuringAFrameCanBeFoundPausedAndStoppedInIt) {
    Node* runner = addNode();
    Node* fresh = addNode(); // no action yet: its first ones come from the call-back
    Node* paused = addNode();
    std::size_t countedInFrame = 0;
    bool foundInFrame = false;
    // Changes two other nodes from within a frame. The count and the lookup are stored here
    // because their answers differ once the frame is over.
    runner->runAction(CallFunc::create([&] {
        fresh->runAction(MoveBy::create(1, {60, 0}))->setTag(7);
        fresh->runAction(RotateBy::create(1, 60));
        countedInFrame = fresh->getNumberOfRunningActions();
        foundInFrame = fresh->getActionByTag(7) != nullptr;
        // Stops the move before it has ever been stepped, leaving the rotation as the node's one
        // action.
        fresh->stopActionByTag(7);
        paused->runAction(ScaleTo::create(1, 2));
        // The pause has to take hold of a scaling that was added a moment earlier in this same
        // frame.
        Director::getInstance()->getActionManager()->pauseTarget(paused);
    }));
    step();
    EXPECT_EQ(countedInFrame, 2u);
    EXPECT_TRUE(foundInFrame);
    EXPECT_EQ(fresh->getActionByTag(7), nullptr);
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_FLOAT_EQ(fresh->getPositionX(), 0);
    // One frame of a 60 degree turn over 1 s is 1 degree. The stopped move must leave x at 0.
    EXPECT_NEAR(fresh->getRotation(), 1, 1e-3);
    EXPECT_FLOAT_EQ(paused->getScale(), 1);
    Director::getInstance()->getActionManager()->resumeTarget(paused);
    // After resuming, one frame is enough to see the scale grow from 1, so the action was held and
    // not dropped.
    step();
    EXPECT_GT(paused->getScale(), 1);
}

TEST_F(ActionTimingTest, CallBackStoppingAnotherNodeStopsItInTheSameFrame) {
    Node* stopper = addNode();
    Node* other = addNode();
    // The stopper steps first: it was given an action first.
    stopper->runAction(CallFunc::create([&] { other->stopAllActions(); }));
    // The move is due in the coming frame, after the stopper's turn. x staying at 0 shows that it
    // was stopped before its own step and not after it.
    other->runAction(MoveBy::create(1, {60, 0}));
    step();
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, NodeOutsideTheRunningSceneHoldsItsActions) {
    Node* loose = Node::create();
    // The node has no parent to hold it while frames pass, so the test keeps a reference and gives
    // it back at the end, when the scene holds the node.
    loose->retain();
    loose->runAction(MoveBy::create(0.1f, {10, 0}));
    // Twice the move's duration passes without effect. The time is not saved up either: once in
    // the scene, the move still takes its own 0.1 s.
    stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    scene()->addChild(loose);
    stepSeconds(0.1f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10);
    loose->release();
}

} // namespace
