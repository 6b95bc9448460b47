// One frame of a level being played: the board settling after a big area blast (a new one
// fires each time the board comes to rest) with 40 score pop-ups on screen (about 1.3 a frame,
// each living 0.5 s, with its sparkle). Level 12 on the game's own assets, its goals moved out
// of reach so that the level never ends, the rules stepped as the window host steps them.
//   BM_LevelFrameDrawn: rules, engine frame and drawing on the software compositor into a
//     720 × 1280 window (needs a display: run under xvfb-run -a; without one it is skipped).
//   BM_LevelFrameHeadless: rules and the scene graph's frame (actions, updates), no pixels.

#include "Classes/TQWindowsManager.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameScene.h"
#include "game/screens/GameUI.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevel = 12;
constexpr int kBlastCell = 40; // the board's centre

engine::sdl::SdlApp* g_app = nullptr;

// The level set up in a fresh scene, its opening windows closed and the board at rest.
GameScene* startLevel() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    DataManager::getInstance()->loadGameData();
    if (!DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, kLevel)) {
        return nullptr;
    }
    GameScene::setHostStepped(true);
    engine::Scene* scene = GameScene::createScene();
    if (!scene) {
        return nullptr;
    }
    director->runWithScene(scene);
    auto* layer = scene->getChildByName<GameScene*>(GameScene::NODE_NAME);
    GameLogic* logic = layer->getLogic();
    logic->skipGuide();
    TQWindowsManager* windows = TQWindowsManager::getInstance();
    for (int frame = 0; frame < 3000 && !(frame > 60 && logic->isInCustomTime()); ++frame) {
        if (windows->getWindowCount() > 0 && frame % 30 == 0) {
            windows->closeWindow();
        }
        layer->hostStep(kDt);
        director->mainLoop(kDt);
    }
    GameBase* base = GameBase::getInstance();
    for (int& target : base->m_winTarget) {
        target = target != 0 ? 1000000000 : 0;
    }
    return layer;
}

// One frame: a blast on a board at rest, the pop-ups, the rules, the engine's frame.
void frame(GameScene* layer, int n, bool drawn) {
    GameLogic* logic = layer->getLogic();
    if (logic->isInCustomTime()) {
        logic->DoSpecialBomb(BOMB_BIG_AREA, GEM_COLOR_1, kBlastCell, 0);
    }
    for (int k = 0; k < (n % 3 == 0 ? 2 : 1); ++k) {
        logic->getUI()->showScore(60, (n * 7 + k * 13) % BOARD_CELLS);
    }
    layer->hostStep(kDt);
    if (drawn) {
        g_app->frame(kDt, false);
        SDL_RenderFlush(g_app->renderer()->sdlRenderer());
    } else {
        engine::Director::getInstance()->mainLoop(kDt);
    }
}

void runLevel(benchmark::State& state, bool drawn) {
    if (drawn && !g_app) {
        state.SkipWithError("no display");
        return;
    }
    engine::Director::getInstance()->setDrawsFrames(drawn);
    GameScene* layer = startLevel();
    if (!layer) {
        state.SkipWithError("level 12 cannot be set up");
        return;
    }
    int n = 0;
    for (int k = 0; k < 120; ++k) { // the pop-ups up to their 40, the first blast going
        frame(layer, n++, drawn);
    }
    for (auto _ : state) {
        frame(layer, n++, drawn);
    }
    GameScene::setHostStepped(false);
    engine::Director::getInstance()->reset();
}

void BM_LevelFrameDrawn(benchmark::State& state) {
    runLevel(state, true);
}
void BM_LevelFrameHeadless(benchmark::State& state) {
    runLevel(state, false);
}

BENCHMARK(BM_LevelFrameDrawn)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameHeadless)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(M3_ASSET_DIR);
    files->setSearchPaths(
        {std::begin(AppDelegate::SEARCH_PATHS), std::end(AppDelegate::SEARCH_PATHS)});
    // A save of its own, removed at the end.
    std::string dir = (std::filesystem::temp_directory_path() / "bench-level-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::printf("bench_level: no temporary folder\n");
        return 1;
    }
    files->setWritablePath(dir);
    engine::KeyValueStore::getInstance()->setDataDirectory(dir);

    std::string why;
    engine::sdl::SdlApp app;
    if (engine::sdl::SdlApp::displayReachable(why)) {
        engine::sdl::SdlApp::WindowOptions window;
        window.width = 720;
        window.height = 1280;
        window.softwareRenderer = true;
        window.resizable = false;
        if (app.open(window, why) == engine::sdl::SdlApp::OpenResult::OK) {
            g_app = &app;
        }
    }
    if (!g_app) {
        std::printf("bench_level: %s; the drawn frame is skipped\n", why.c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_app = nullptr;
    if (app.isOpen()) {
        app.close();
    }
    SDL_Quit();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
