// The round loop: one GameUpdate on an idle board, one GameUpdate while the board settles after
// a colour bomb swapped with a colour bomb, and a whole level played headless from a golden
// replay (frames per second, set-up and first deal included). Run with
// --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for the medians.

#include "bench/BenchScene.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/board/Replay.h"
#include "game/board/ReplayPlayer.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

constexpr float kDt = ReplayPlayer::kFrameTime;

// A running scene on a fresh director, the fixture levels as the resource root, and no log.
class Stage {
public:
    Stage() : m_scene(startBenchScene()) {
        engine::FileUtils::getInstance()->setResourceRoot(M3_TEST_DATA_DIR "/levels");
        DataManager::getInstance()->reset();
        LevelManager::getInstance()->reset();
    }
    ~Stage() { endBenchScene(); }
    engine::Scene* scene() const { return m_scene; }

private:
    engine::Scene* m_scene = nullptr;
};

// The timed fixture level with spawners on its top row, dealt and at rest, with no goal and
// no limit so that it never ends.
class RestingLevel {
public:
    RestingLevel() {
        Replay start;
        start.level = 920;
        start.seed = 1234;
        start.frames = 1 << 30;
        m_player.start(start, m_stage.scene());
        GameBase* base = GameBase::getInstance();
        base->m_winTarget.fill(0);
        base->m_loseLimit = {0, 0};
        base->m_loseLeft = {0, 0};
        settle();
    }
    GameLogic* logic() const { return m_player.logic(); }
    // Frames until the board rests with its hint armed.
    int settle() {
        int frames = 0;
        while (frames < 10000 && !(logic()->isInCustomTime() && logic()->hasHelpAnim())) {
            frame();
            ++frames;
        }
        return frames;
    }
    void frame() {
        logic()->GameUpdate(kDt);
        engine::Director::getInstance()->mainLoop(kDt);
    }
    // Times GameUpdate alone; the engine's frame follows untimed.
    double timedFrame() {
        const auto begin = std::chrono::steady_clock::now();
        logic()->GameUpdate(kDt);
        const auto end = std::chrono::steady_clock::now();
        engine::Director::getInstance()->mainLoop(kDt);
        return std::chrono::duration<double>(end - begin).count();
    }
    // Two colour bombs side by side in the middle, swapped: every piece on the board goes.
    void colourBombPair() {
        GameBase* base = GameBase::getInstance();
        base->gem(40)->newGem(41);
        base->gem(41)->newGem(42);
        logic()->exChangeGems(40, 41);
    }

private:
    Stage m_stage;
    ReplayPlayer m_player;
};

void BM_GameUpdateIdle(benchmark::State& state) {
    RestingLevel level;
    for (auto _ : state) {
        state.SetIterationTime(level.timedFrame());
    }
    if (!level.logic()->isInCustomTime()) {
        state.SkipWithError("the board did not stay at rest");
    }
}
BENCHMARK(BM_GameUpdateIdle)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_GameUpdateSettlingAfterColourBombPair(benchmark::State& state) {
    RestingLevel level;
    level.colourBombPair();
    long blasts = 1;
    for (auto _ : state) {
        if (level.logic()->isInCustomTime() && level.logic()->hasHelpAnim()) {
            level.colourBombPair();
            ++blasts;
        }
        state.SetIterationTime(level.timedFrame());
    }
    state.counters["frames_per_blast"] =
        static_cast<double>(state.iterations()) / static_cast<double>(blasts);
}
BENCHMARK(BM_GameUpdateSettlingAfterColourBombPair)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WholeLevelFromReplay(benchmark::State& state) {
    std::ifstream file(M3_TEST_DATA_DIR "/replays/m902_seed7_tools.replay");
    std::stringstream text;
    text << file.rdbuf();
    const ReplayReadResult read = readReplay(text.str());
    if (!read.ok) {
        state.SkipWithError("the golden replay cannot be read");
        return;
    }
    Stage stage;
    long frames = 0;
    for (auto _ : state) {
        DataManager::getInstance()->reset();
        ReplayPlayer player;
        player.start(read.replay, stage.scene());
        const ReplayEnd end = player.run();
        frames += end.frames;
        benchmark::DoNotOptimize(end.score);
        GameBase::clearInstance();
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeLevelFromReplay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
