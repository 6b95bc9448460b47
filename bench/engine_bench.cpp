#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60;
// Nodes added and removed at once by the add/remove rows: a burst of pieces or a window.
constexpr int BURST = 90;

// Four running actions of the kinds a level runs: moves, turns, a pulse and a fade with a
// call-back in it.
void runLevelActions(Node* node, int& ticks) {
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, {1, 0})));
    node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f))));
    node->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(0.5f, 100), DelayTime::create(0.1f),
                         CallFunc::create([&ticks] { ++ticks; }), FadeTo::create(0.5f, 255))));
}

// A running scene of `count` nodes, each with four actions and a named repeating call-back.
Scene* startScene(int count, int& ticks) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < count; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7);
        runLevelActions(node, ticks);
        node->schedule([&ticks](float) { ++ticks; }, 0.2f, "tick");
    }
    director->mainLoop(FRAME);
    return scene;
}

// Cost per entry as a column: seconds per iteration divided by `entries`.
benchmark::Counter perEntry(double entries) {
    return benchmark::Counter(entries, benchmark::Counter::kIsIterationInvariantRate |
                                           benchmark::Counter::kInvert);
}

// One frame of the action manager and scheduler with 2 000 running actions on 500 nodes, each
// node also holding a named repeating call-back.
void BM_FrameWithRunningActions(benchmark::State& state) {
    int ticks = 0;
    startScene(500, ticks);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->getActionManager()->update(FRAME);
        director->getScheduler()->update(FRAME);
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    director->reset();
}
BENCHMARK(BM_FrameWithRunningActions)->Unit(benchmark::kMicrosecond);

// Growth table: one frame over N nodes (4 actions and a timer each); per_entry stays flat
// when the frame is linear in its entries.
void BM_FrameGrowth(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    startScene(count, ticks);
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->getActionManager()->update(FRAME);
        director->getScheduler()->update(FRAME);
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["per_entry"] = perEntry(5.0 * count);
    director->reset();
}

// Growth table: scheduling and unscheduling a named timer on each of 90 nodes while N other
// nodes hold a timer each.
void BM_ScheduleGrowth(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    Scene* scene = startScene(count, ticks);
    std::vector<Node*> burst;
    for (int i = 0; i < BURST; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        burst.push_back(node);
    }
    for (auto _ : state) {
        for (Node* node : burst) {
            node->schedule([&ticks](float) { ++ticks; }, 0.5f, "burst");
        }
        for (Node* node : burst) {
            node->unschedule("burst");
        }
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["per_entry"] = perEntry(BURST);
    Director::getInstance()->reset();
}

// Growth table: adding 90 nodes with their actions and timers to a scene of N such nodes, then
// removing them again (exit and clean-up).
void BM_AddRemoveGrowth(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    Scene* scene = startScene(count, ticks);
    std::vector<Node*> burst(BURST);
    for (auto _ : state) {
        for (Node*& node : burst) {
            node = Node::create();
            runLevelActions(node, ticks);
            node->schedule([&ticks](float) { ++ticks; }, 0.2f, "tick");
            scene->addChild(node);
        }
        for (Node* node : burst) {
            node->removeFromParentAndCleanup(true);
        }
        AutoreleasePool::getInstance()->drain();
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["per_entry"] = perEntry(BURST);
    Director::getInstance()->reset();
}

void growthSizes(benchmark::internal::Benchmark* bench) {
    for (int count : {125, 500, 1000, 4000}) {
        bench->Arg(count);
    }
    bench->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_FrameGrowth)->Apply(growthSizes);
BENCHMARK(BM_ScheduleGrowth)->Apply(growthSizes);
BENCHMARK(BM_AddRemoveGrowth)->Apply(growthSizes);

} // namespace

BENCHMARK_MAIN();
