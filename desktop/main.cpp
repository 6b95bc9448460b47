// match3: the game in a window. Until the title scene exists it opens the art gallery, or a
// level with --level N.

#include "desktop/Display.h"
#include "desktop/GalleryScene.h"
#include "desktop/LevelStart.h"
#include "desktop/Options.h"
#include "desktop/StartChecks.h"
#include "desktop/WindowShowcase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/app/AutoSceneSize.h"

#include <SDL.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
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

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The most memory the process has held so far.
double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux reports kilobytes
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

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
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
    if (!desktop::prepareDataFolder(dataDir, error)) {
        return fail(error, EXIT_USAGE);
    }

    desktop::chooseVideoDriver(options.offscreen);
    if (!engine::sdl::SdlApp::displayReachable(error)) {
        return fail(error, EXIT_NO_DISPLAY);
    }

    files->setResourceRoot(assets);
    files->setWritablePath(dataDir);
    if (options.seed) {
        engine::seedRandom(*options.seed);
    }

    engine::sdl::SdlApp app;
    // The design width is fixed; its height follows the window (screen metrics).
    app.setFrameSizeHandler([](const engine::Size& pixels) {
        engine::Director::getInstance()->setFrameSize(pixels);
        AutoSceneSize::getInstance()->setVirtualScreenWidth(engine::sdl::SdlApp::DESIGN_WIDTH);
    });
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

    // A screenshot needs no sound (and on a machine without a sound card, the probe is noisy).
    if (options.screenshot.empty()) {
        auto audio = std::make_unique<engine::sdl::SdlAudio>();
        std::string audioError;
        bool opened = false;
        {
            // The sound libraries' own complaints would bury the one line below; our own log
            // lines are held meanwhile and written after.
            std::vector<std::string> held;
            engine::setLogSink([&held](const std::string& line) { held.push_back(line); });
            desktop::StderrMute mute;
            opened = audio->open(audioError);
            engine::setLogSink({});
            mute.end();
            for (const std::string& line : held) {
                engine::log("%s", line.c_str());
            }
        }
        if (opened) {
            engine::setAudioBackend(std::move(audio));
        } else {
            engine::log("no sound: %s", audioError.c_str());
        }
    }

    if (!options.showWindow.empty()) {
        // One level window over a level, in place of the gallery.
        desktop::WindowShowcase* showcase = desktop::WindowShowcase::create(
            options.showWindow, options.level > 0 ? options.level : 12);
        if (!showcase) {
            return fail("cannot lay out the level for " + options.showWindow, EXIT_USAGE);
        }
        engine::Director::getInstance()->runWithScene(showcase);
    } else {
        // The gallery, and the level in its place when one is asked for. Home from the level
        // comes back to a new gallery; the wheel scrolls whichever gallery runs.
        auto showGallery = [assets]() -> bool {
            desktop::GalleryScene* gallery = desktop::GalleryScene::create(assets);
            if (!gallery) {
                return false;
            }
            engine::Director* director = engine::Director::getInstance();
            if (director->getRunningScene()) {
                director->replaceScene(gallery);
            } else {
                director->runWithScene(gallery);
            }
            return true;
        };
        if (options.level > 0) {
            if (!desktop::startLevel(options.level, [showGallery] {
                    if (!showGallery()) {
                        engine::Director::getInstance()->end();
                    }
                })) {
                return fail("cannot set up level " + std::to_string(options.level), EXIT_USAGE);
            }
        } else if (!showGallery()) {
            return fail("cannot build the art gallery", EXIT_USAGE);
        }
        app.setWheelHandler([](float steps) {
            auto* gallery = dynamic_cast<desktop::GalleryScene*>(
                engine::Director::getInstance()->getRunningScene());
            if (gallery) {
                gallery->scrollBy(-steps * desktop::GalleryScene::WHEEL_STEP);
            }
        });
    }

    if (options.timing) {
        app.setFirstPresentHandler([started, &options] {
            std::printf("first frame shown after %.1f ms; peak resident memory %.1f MB\n",
                        millisecondsSince(started), peakResidentMegabytes());
            std::fflush(stdout);
            if (options.screenshot.empty()) {
                engine::Director::getInstance()->end();
            }
        });
    }

    int status = 0;
    if (!options.screenshot.empty()) {
        if (!app.runForScreenshot(options.frames, options.screenshot, error)) {
            status = fail(error, EXIT_USAGE);
        }
    } else {
        app.run();
    }
    app.close();
    engine::setAudioBackend(nullptr);
    SDL_Quit();
    return status;
}
