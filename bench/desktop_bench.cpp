// One frame of the desktop renderer: 600 sprites from the gem sheet (88 px frames drawn at the
// window's 0.75 scale), 40 texts with outlines and one clipping node, drawn on SDL's software
// renderer (by our compositor) into a 540 × 960 window. Needs a display: run it under
// xvfb-run -a. Without one it says so and exits 0. Flags: --any-renderer lets SDL choose its
// renderer; --sdl-calls draws through SDL_Renderer calls instead of the compositor.

#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Plist.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

namespace {

sdl::SdlApp* g_app = nullptr;

std::vector<std::string> gemFrames() {
    std::vector<std::string> names;
    PlistResult sheet = readPlistFile("plist/Gems.plist");
    if (const PlistValue* frames = sheet.ok() ? sheet.value.find("frames") : nullptr) {
        for (const PlistEntry& entry : frames->entries()) {
            names.push_back(entry.key);
        }
    }
    return names;
}

// 600 gems in a grid (the first 90 of them, the board, inside a clipping node), 40 labels.
Scene* buildScene(bool invertedMask) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/Gems.plist");
    std::vector<std::string> frames = gemFrames();
    Scene* scene = Scene::create();
    auto* stencil = DrawNode::create();
    if (invertedMask) {
        // The tutorial mask: a dark layer with a turned hole and an upright one.
        Vec2 diamond[4] = {{360, 500}, {460, 600}, {360, 700}, {260, 600}};
        stencil->drawSolidPoly(diamond, 4, Color4F{1, 1, 1, 1});
        stencil->drawSolidRect(Vec2(100, 200), Vec2(250, 300), Color4F{1, 1, 1, 1});
    } else {
        stencil->drawSolidRect(Vec2(22, 250), Vec2(698, 1000), Color4F{1, 1, 1, 1});
    }
    auto* clip = ClippingNode::create(stencil);
    clip->setInverted(invertedMask);
    scene->addChild(clip, 1);
    for (int i = 0; i < 600 && !frames.empty(); ++i) {
        Sprite* gem =
            Sprite::createWithSpriteFrameName(frames[static_cast<std::size_t>(i) % frames.size()]);
        gem->setPosition(Vec2(40 + static_cast<float>(i % 9) * 80,
                              1240 - static_cast<float>((i / 9) % 16) * 78));
        if (i % 10 == 0) {
            gem->setRotation(15); // a few turned gems (swaps, blasts) take the geometry path
        }
        if (i < 90 && !invertedMask) {
            clip->addChild(gem);
        } else {
            scene->addChild(gem);
        }
    }
    if (invertedMask) {
        clip->addChild(LayerColor::create(Color4B(0, 0, 0, 170), 720, 1280));
    }
    for (int i = 0; i < 40; ++i) {
        auto* label = ui::Text::create("Score " + std::to_string(i * 125), "", 26);
        label->enableOutline(Color4B(60, 20, 90, 255), 2);
        label->setPosition(
            Vec2(90 + static_cast<float>(i % 4) * 180, 60 + static_cast<float>(i / 4) * 120));
        scene->addChild(label, 2);
    }
    return scene;
}

void runFrames(benchmark::State& state, bool invertedMask, bool present) {
    Director* director = Director::getInstance();
    director->reset();
    director->runWithScene(buildScene(invertedMask));
    g_app->frame(1.0f / 60); // textures and text rasters are made in the first frame
    for (auto _ : state) {
        g_app->frame(1.0f / 60, false);
        SDL_RenderFlush(g_app->renderer()->sdlRenderer());
        if (present) {
            g_app->present();
        }
    }
    state.counters["draw_calls"] = static_cast<double>(g_app->renderer()->drawCallCount());
    state.SetLabel(g_app->renderer()->compositing() ? "compositor" : "SDL_Renderer calls");
    director->reset();
}

void BM_Frame600Sprites40TextsBoardClip(benchmark::State& state) {
    runFrames(state, false, false);
}
void BM_FrameWithInvertedTutorialMask(benchmark::State& state) {
    runFrames(state, true, false);
}
void BM_FrameBoardClipIncludingPresent(benchmark::State& state) {
    runFrames(state, false, true);
}

BENCHMARK(BM_Frame600Sprites40TextsBoardClip)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithInvertedTutorialMask)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameBoardClipIncludingPresent)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    std::string why;
    if (!sdl::SdlApp::displayReachable(why)) {
        std::printf("bench_desktop: %s; nothing measured\n", why.c_str());
        return 0;
    }
    FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
    sdl::SdlApp app;
    sdl::SdlApp::WindowOptions window;
    window.width = 540; // 720 × 1280 design at 0.75, as on a 1080-pixel-high screen
    window.height = 960;
    // --any-renderer lets SDL choose (OpenGL on Mesa's llvmpipe under Xvfb) for comparison.
    window.softwareRenderer = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--any-renderer") {
            window.softwareRenderer = false;
        } else if (std::string(argv[i]) == "--sdl-calls") {
            window.drawing = sdl::SdlRenderer::Mode::SDL_RENDERER;
        }
    }
    window.resizable = false;
    if (app.open(window, why) != sdl::SdlApp::OpenResult::OK) {
        std::printf("bench_desktop: %s; nothing measured\n", why.c_str());
        return 0;
    }
    g_app = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_app = nullptr;
    app.close();
    SDL_Quit();
    return 0;
}
