// match3: the game in a window. It opens on the title, whose start button leads to the world
// map; --level N starts a level at once, --world the map, --gallery the art gallery, --show-window
// one level window.

#include "desktop/AdPlaceholder.h"
#include "desktop/Display.h"
#include "desktop/FrameSize.h"
#include "desktop/GalleryScene.h"
#include "desktop/HostServices.h"
#include "desktop/LevelStart.h"
#include "desktop/Options.h"
#include "desktop/PlayHost.h"
#include "desktop/Sound.h"
#include "desktop/StartChecks.h"
#include "desktop/StartTiming.h"
#include "desktop/WindowShowcase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/base/Random.h"
#include "engine/base/Singletons.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AppDelegate.h"

#include <SDL.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef M3_ASSET_DIR
#define M3_ASSET_DIR ""
#endif

namespace {

constexpr int EXIT_USAGE = 1;
constexpr int EXIT_NO_DISPLAY = 2;

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "match3: %s\n", message.c_str());
    return status;
}

// The build puts the program in <build>/desktop and the resources in <build>/assets.
std::string assetsBesideProgram() {
    char* base = SDL_GetBasePath();
    if (!base) {
        return "";
    }
    std::string path = std::string(base) + "../assets";
    SDL_free(base);
    return path;
}

// The art gallery as the running scene; the wheel scrolls it.
bool showGallery(engine::sdl::SdlApp& app, const std::string& assets) {
    desktop::GalleryScene* gallery = desktop::GalleryScene::create(assets);
    if (!gallery) {
        return false;
    }
    engine::Director::getInstance()->runWithScene(gallery);
    app.setWheelHandler([](float steps) {
        auto* running = dynamic_cast<desktop::GalleryScene*>(
            engine::Director::getInstance()->getRunningScene());
        if (running) {
            running->scrollBy(-steps * desktop::GalleryScene::WHEEL_STEP);
        }
    });
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = desktop::StartTiming::Clock::now();
    // Picture buffers come from the system and go back to it: the renderer's decoding threads
    // would otherwise each keep the buffers they freed in a heap of their own.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    desktop::ParsedOptions parsed =
        desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        return fail(parsed.error + " (see match3 --help)", EXIT_USAGE);
    }
    const desktop::Options& options = parsed.options;
    if (options.help) {
        std::fputs(desktop::usage().c_str(), stdout);
        return 0;
    }
    // The stand-in store reads its answer when its Java VM starts (docs/services.md).
    if (!options.storeAnswer.empty()) {
        setenv("M3_IAB_RESULT", options.storeAnswer.c_str(), 1);
    }

    std::string error;
    std::string assets =
        desktop::chooseAssetDir(options.assetsDir, assetsBesideProgram(), M3_ASSET_DIR, error);
    if (assets.empty()) {
        return fail(error, EXIT_USAGE);
    }
    if (std::string problem = desktop::assetFolderProblem(assets); !problem.empty()) {
        return fail(problem, EXIT_USAGE);
    }
    if (options.level > 0) {
        if (std::string problem = desktop::startLevelProblem(assets, options.level);
            !problem.empty()) {
            return fail(problem, EXIT_USAGE);
        }
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string dataDir = options.dataDir.empty() ? files->getWritablePath() : options.dataDir;
    // Replays and recordings play on a fresh save of their own.
    desktop::PlayHost host(options);
    if (std::string scratch = host.scratchDataFolder(error); !scratch.empty()) {
        dataDir = scratch;
    } else if (!error.empty()) {
        return fail(error, EXIT_USAGE);
    }
    if (!desktop::prepareDataFolder(dataDir, error)) {
        return fail(error, EXIT_USAGE);
    }

    desktop::chooseVideoDriver(options.offscreen);
    if (!engine::sdl::SdlApp::displayReachable(error)) {
        return fail(error, EXIT_NO_DISPLAY);
    }

    // The phone's services stand in through the Java host; the game (not the gallery nor a
    // window showcase) uses them. It starts while the window opens.
    desktop::JavaHostStart javaHost;
    if (options.showWindow.empty() && !options.gallery) {
        javaHost.begin(assets);
    }

    files->setResourceRoot(assets);
    files->setWritablePath(dataDir);
    if (options.seed) {
        engine::seedRandom(*options.seed);
    }

    engine::sdl::SdlApp app;
    // The game keeps the design size of the window's first size; the gallery follows each size.
    app.setFrameSizeHandler(desktop::frameSizeHandler(
        options.gallery ? desktop::DesignFollows::EverySize : desktop::DesignFollows::FirstSize));
    engine::sdl::SdlApp::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.softwareRenderer = options.softwareRenderer;
    switch (app.open(window, error)) {
    case engine::sdl::SdlApp::OpenResult::OK:
        break;
    case engine::sdl::SdlApp::OpenResult::NO_DISPLAY:
        return fail(desktop::unreachableDisplayMessage(SDL_GetError()), EXIT_NO_DISPLAY);
    case engine::sdl::SdlApp::OpenResult::FAILED:
        return fail(error, EXIT_USAGE);
    }

    // Before start-up hands the services their keys, and before the sound probe holds the log.
    javaHost.finish();

    // A screenshot needs no sound device (and on a machine without a sound card, the probe is
    // noisy); the sounds asked for are still logged with --sound-log.
    desktop::openSound({options.screenshot.empty(), options.soundLog});

    AppDelegate game;
    if (!options.showWindow.empty()) {
        // One level window over a level, in place of the game.
        desktop::WindowShowcase* showcase = desktop::WindowShowcase::create(
            options.showWindow, options.level > 0 ? options.level : 12);
        if (!showcase) {
            return fail("cannot lay out the level for " + options.showWindow, EXIT_USAGE);
        }
        engine::Director::getInstance()->runWithScene(showcase);
    } else if (options.gallery) {
        if (!showGallery(app, assets)) {
            return fail("cannot build the art gallery", EXIT_USAGE);
        }
    } else {
        std::string playError;
        if (host.active()) {
            // A replay, a recording or a level whose state is printed, once the game is up.
            game.setFirstScene(
                [&host, &assets, &playError] { return host.start(assets, playError); });
        } else if (options.level > 0) {
            game.setFirstScene([level = options.level] { return desktop::startLevel(level); });
        } else if (options.world) {
            game.setFirstScene([] { return desktop::startWorldMap(); });
        }
        if (!game.applicationDidFinishLaunching()) {
            if (!playError.empty()) {
                return fail(playError, EXIT_USAGE);
            }
            return fail(options.level > 0 ? "cannot set up level " + std::to_string(options.level)
                                          : std::string(options.world ? "cannot show the world map"
                                                                      : "cannot show the title"),
                        EXIT_USAGE);
        }
        // Where the phone shows the banner ad, the desktop shows a placeholder.
        desktop::showBannerPlaceholder();
        // Minimising the window sends the game to the background; restoring brings it back.
        app.setLifecycleHandlers([&game] { game.applicationDidEnterBackground(); },
                                 [&game] { game.applicationWillEnterForeground(); });
    }

    if (options.shop && !desktop::openShop()) {
        return fail("cannot build the shop", EXIT_USAGE);
    }

    desktop::StartTiming timing(started);
    if (options.timing) {
        timing.install(app, !options.screenshot.empty());
    }

    int status = 0;
    if (host.active()) {
        if (!host.run(app, error)) {
            status = fail(error, EXIT_USAGE);
        }
    } else if (!options.screenshot.empty()) {
        if (!app.runForScreenshot(options.frames, options.screenshot, error)) {
            status = fail(error, EXIT_USAGE);
        }
    } else {
        app.run();
    }
    app.close();
    engine::destroySingletons();
    engine::setAudioBackend(nullptr);
    SDL_Quit();
    return status;
}
