/*
 * Measures start-up from inside the present handler. install arms the handler, and onPresent arms
 * it again after each shown frame until the last line is printed. The flags in StartTiming carry
 * the progress between calls: first frame shown, preload done, start tapped, scene changed.
 */
#include "desktop/StartTiming.h"

#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/StartScene.h"

#include <sys/resource.h>

#include <cstdio>

namespace desktop {

namespace {

StartScene* runningTitle() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        // Only direct children of the running scene are searched; null means that another screen
        // is up.
        if (auto* title = dynamic_cast<StartScene*>(child)) {
            return title;
        }
    }
    return nullptr;
}

void finish(bool keepRunning) {
    std::fflush(stdout);
    if (!keepRunning) {
        engine::Director::getInstance()->end();
    }
}

} // namespace

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // A high-water mark that does not fall when memory is freed: 204800 reported gives 200.0 MB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux reports kilobytes
}

double StartTiming::elapsedMs() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - m_started).count();
}

void StartTiming::install(engine::sdl::SdlApp& app, bool keepRunning) {
    m_keepRunning = keepRunning;
    // The handler captures this object and `app` by reference, so both have to outlive it.
    app.setFirstPresentHandler([this, &app] { onPresent(app); });
}

void StartTiming::onPresent(engine::sdl::SdlApp& app) {
    if (m_done) {
        return;
    }
    StartScene* title = runningTitle();
    if (!m_firstShown) {
        m_firstShown = true;
        if (!title) {
            std::printf("first frame shown after %.1f ms; peak resident memory %.1f MB\n",
                        elapsedMs(), peakResidentMegabytes());
            m_done = true;
            finish(m_keepRunning);
            return;
        }
        // Kept only to compare addresses, never to reach into the scene, which may be gone by
        // then.
        m_titleScene = engine::Director::getInstance()->getRunningScene();
        const engine::ui::LoadingBar* bar = title->getLoadingBar();
        std::printf("title: first frame shown after %.1f ms (preload %d%% done)\n", elapsedMs(),
                    bar ? static_cast<int>(bar->getPercent()) : 0);
    }
    // This and the tap below can both happen in the call that reports the first frame, if the
    // preload is already done; the lines still come in order.
    if (title && title->isLoaded() && !m_loadedShown) {
        m_loadedShown = true;
        std::printf("title: preload done after %.1f ms\n", elapsedMs());
    }
    if (title && title->isLoaded() && !m_tapped) {
        // A player who taps start the moment it takes clicks.
        m_tapped = true;
        title->onPlayClicked();
    }
    // Any running scene other than the title's counts as the map.
    if (m_tapped && engine::Director::getInstance()->getRunningScene() != m_titleScene) {
        std::printf("map: first frame shown after %.1f ms; peak resident memory %.1f MB\n",
                    elapsedMs(), peakResidentMegabytes());
        m_done = true;
        finish(m_keepRunning);
        return;
    }
    // Looked at again after the next frame is shown.
    app.setFirstPresentHandler([this, &app] { onPresent(app); });
}

} // namespace desktop
