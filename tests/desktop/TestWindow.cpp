/*
 * Gives tests a real SDL window on a test X server and ways to act on it. Opening comes first,
 * since the other helpers need the window it makes. Mouse events are only queued here, so the
 * caller must pump them afterwards, while the resize helper pumps events itself until it succeeds
 * or times out.
 */
#include "tests/desktop/TestWindow.h"

#include "engine/director/Director.h"
#include "tests/desktop/ProcessRunner.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace desktop_tests {

bool openTestWindow(engine::sdl::SdlApp& app, std::string& error) {
    const std::string& display = sharedDisplay(&error);
    if (display.empty()) {
        return false;
    }
    // Both variables are set before the app opens, because SDL reads them when its video starts.
    // The 1 replaces values already in the environment.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    engine::Director::getInstance()->reset();
    engine::sdl::SdlApp::WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.softwareRenderer = true;
    return app.open(options, error) == engine::sdl::SdlApp::OpenResult::OK;
}

void pushMouse(SDL_Window* window, Uint32 type, const engine::Vec2& at) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = static_cast<int>(at.x);
    event.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&event);
}

bool resizeAndWait(engine::sdl::SdlApp& app, int width, int height) {
    SDL_SetWindowSize(app.window(), width, height);
    const engine::Size wanted(static_cast<float>(width), static_cast<float>(height));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Either size may lag behind, so the loop ends only when both match.
    while (app.pixelSize() != wanted || engine::Director::getInstance()->getFrameSize() != wanted) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        app.pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace desktop_tests
