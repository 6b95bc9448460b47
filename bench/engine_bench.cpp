#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// One frame of the action manager and scheduler with 2 000 running actions on 500 nodes, each
// node also holding a per-frame update and a named repeating call-back.
void BM_FrameWithRunningActions(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int ticks = 0;
    for (int i = 0; i < 500; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7);
        node->runAction(RepeatForever::create(MoveBy::create(0.5f, {1, 0})));
        node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
        node->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f))));
        node->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(0.5f, 100), DelayTime::create(0.1f),
                             CallFunc::create([&ticks] { ++ticks; }), FadeTo::create(0.5f, 255))));
        node->schedule([&ticks](float) { ++ticks; }, 0.2f, "tick");
    }
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        director->getActionManager()->update(1.0f / 60);
        director->getScheduler()->update(1.0f / 60);
    }
    benchmark::DoNotOptimize(ticks);
    state.counters["actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    director->reset();
}
BENCHMARK(BM_FrameWithRunningActions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
