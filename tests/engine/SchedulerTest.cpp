/*
 * Drives call-backs through the director's frames and checks when they run, how often and in what
 * order. The tests put nodes into the running scene, schedule lambdas that count or record, step
 * the frames and compare the results. An interval of 0 means one run per frame. The lambdas hold
 * references to locals of the test, so no frame may be stepped with them still scheduled once
 * those locals are gone.
 */
#include "engine/scheduler/Scheduler.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testing_support::FRAME_DT;

namespace {

class SchedulerTest : public testing_support::SceneFixture {
protected:
    // The scene holds the node, so the raw pointer is good only while the node stays a child;
    // tests that look at a node after removing it hold a RefPtr as well.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
    // Records the frame number of every run of a call-back.
    std::function<void(float)> recorder(std::vector<std::uint64_t>& frames) {
        return [&frames](float) { frames.push_back(Director::getInstance()->getTotalFrames()); };
    }
};

TEST_F(SchedulerTest, DelayThenIntervalRunsOnExactFrames) {
    // First after 1 s, then every 1 s: a count-down that ticks at 1, 2, 3 seconds.
    Node* node = addNode();
    std::vector<std::uint64_t> frames;
    std::uint64_t start = Director::getInstance()->getTotalFrames();
    // The delay replaces the first interval: at 60 frames a second the first run falls on frame
    // 60, not 120, and the later ones follow 60 frames apart.
    node->schedule(recorder(frames), 1.0f, REPEAT_FOREVER, 1.0f, "countdown");
    stepSeconds(3.0f);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0] - start, 60u);
    EXPECT_EQ(frames[1] - start, 120u);
    EXPECT_EQ(frames[2] - start, 180u);
}

TEST_F(SchedulerTest, RepeatCountMeansRunsAfterTheFirst) {
    Node* node = addNode();
    int runs = 0;
    // Repeat 2 gives 1 + 2 = 3 runs, after which the timer is gone and its name no longer counts
    // as scheduled.
    node->schedule([&](float) { ++runs; }, 0.2f, 2, 0.0f, "thrice");
    stepSeconds(2.0f);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(node->isScheduled("thrice"));
}

TEST_F(SchedulerTest, ScheduleOnceAndUnscheduleByName) {
    Node* node = addNode();
    int once = 0, refresh = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    // The first run comes after one whole interval, so one second holds runs at 0.2, 0.4, 0.6, 0.8
    // and 1.0 s: five, not six.
    node->schedule([&](float) { ++refresh; }, 0.2f, "PowerAndCoin");
    stepSeconds(1.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(refresh, 5);
    node->unschedule("PowerAndCoin");
    stepSeconds(1.0f);
    EXPECT_EQ(refresh, 5);
    EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, CallBackMayUnscheduleItselfAndScheduleAnother) {
    Node* node = addNode();
    int first = 0, second = 0;
    node->schedule(
        [&](float) {
            ++first;
            node->unschedule("first");
            node->schedule([&](float) { ++second; }, 0.0f, "second");
        },
        0.0f, "first");
    step(); // first runs; second joins and starts next frame
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    step(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

// Re-scheduling the running call-back's own key gives the next runs the new call-back; the
// running one finishes with its own captures (the sanitizer build sees a freed one).
TEST_F(SchedulerTest, CallBackMayReplaceItselfWhileRunning) {
    Node* node = addNode();
    std::vector<std::string> runs;
    auto label = std::make_shared<std::string>("first");
    node->schedule(
        [node, &runs, label](float) {
            node->schedule([&runs](float) { runs.push_back("second"); }, 0.0f, "step");
            runs.push_back(*label);
        },
        0.0f, "step");
    // From here on only the scheduled call-back owns the string. It reads the label after
    // replacing itself, so the old closure has to stay alive until it returns, or that read would
    // touch freed memory.
    label.reset();
    step(3);
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second", "second"}));
}

TEST_F(SchedulerTest, PerFrameUpdateRunsOnlyWhileInTheScene) {
    struct Counter : Node {
        int updates = 0;
        float seen = 0;
        void update(float dt) override {
            ++updates;
            seen += dt;
        }
    };
    // Scheduled before it joins the scene: the request must be kept but stay idle until then. The
    // RefPtr keeps the counter readable after its removal below.
    RefPtr<Counter> counter = engine::make_ref<Counter>();
    counter->scheduleUpdate();
    step(2);
    EXPECT_EQ(counter->updates, 0);
    scene()->addChild(counter.get());
    step(3);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_NEAR(counter->seen, 3 * FRAME_DT, 1e-6);
    counter->removeFromParentAndCleanup(false);
    step(2);
    EXPECT_EQ(counter->updates, 3);
}

TEST_F(SchedulerTest, MainThreadFunctionsRunInTheNextFrame) {
    int ran = 0;
    std::thread worker([&] {
        Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { ++ran; });
    });
    // Joining first makes sure the function is queued, so the zero below shows that it waits for a
    // frame and not that the worker was slow.
    worker.join();
    EXPECT_EQ(ran, 0);
    step();
    EXPECT_EQ(ran, 1);
}

TEST_F(SchedulerTest, RemovedNodeStopsItsSchedules) {
    Node* node = addNode();
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.0f, "tick");
    step();
    node->removeFromParent();
    step(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, IntervalTimerCatchesUpSeveralRunsAfterALongFrame) {
    Node* node = addNode();
    std::vector<float> sinceLast;
    node->schedule([&](float dt) { sinceLast.push_back(dt); }, 0.1f, "tick");
    Director::getInstance()->mainLoop(0.35f);
    // Three whole intervals fit in the long frame; each run is told one interval passed.
    ASSERT_EQ(sinceLast.size(), 3u);
    for (float dt : sinceLast) {
        EXPECT_NEAR(dt, 0.1f, 1e-4f);
    }
    // The 0.05 s left over counts toward the next run.
    Director::getInstance()->mainLoop(0.05f);
    EXPECT_EQ(sinceLast.size(), 4u);
}

TEST_F(SchedulerTest, TargetsRunInTheOrderFirstScheduledTheirTimersInOrder) {
    Node* first = addNode();
    Node* second = addNode();
    std::vector<std::string> runs;
    auto record = [&runs](const char* name) {
        return [&runs, name](float) { runs.emplace_back(name); };
    };
    first->schedule(record("first.a"), 0.0f, "a");
    second->schedule(record("second.a"), 0.0f, "a");
    // Added last, yet it runs before `second.a`: timers are grouped by target, and `first` was
    // scheduled first.
    first->schedule(record("first.b"), 0.0f, "b");
    step();
    EXPECT_EQ(runs, (std::vector<std::string>{"first.a", "first.b", "second.a"}));

    // A target whose timers have all gone counts as new when it schedules again: it goes last.
    first->unschedule("a");
    first->unschedule("b");
    first->schedule(record("first.c"), 0.0f, "c");
    runs.clear();
    step();
    EXPECT_EQ(runs, (std::vector<std::string>{"second.a", "first.c"}));
}

TEST_F(SchedulerTest, CallBackRemovingOtherNodesStopsThemInTheSameFrame) {
    // The earlier node has already run in this frame; the later one must not.
    RefPtr<Node> earlier(addNode());
    Node* remover = addNode();
    RefPtr<Node> later(addNode());
    int earlierRuns = 0, laterRuns = 0;
    earlier->schedule([&](float) { ++earlierRuns; }, 0.0f, "tick");
    remover->scheduleOnce(
        [&](float) {
            earlier->removeFromParent();
            later->removeFromParent();
        },
        0.0f, "remove");
    // Scheduled after the remover, so its turn comes later in the same frame; the removal has to
    // take effect on the pass already in progress.
    later->schedule([&](float) { ++laterRuns; }, 0.0f, "tick");
    step(3);
    EXPECT_EQ(earlierRuns, 1);
    EXPECT_EQ(laterRuns, 0);
    // Both nodes are out of the scene by now; the RefPtrs above keep them alive for these
    // questions.
    EXPECT_FALSE(earlier->isScheduled("tick"));
    EXPECT_FALSE(later->isScheduled("tick"));
}

} // namespace
