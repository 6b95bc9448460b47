#pragma once

#include "engine/backends/sdl/SdlApp.h"
#include "engine/base/Geometry.h"

#include <SDL.h>

#include <string>

namespace desktop_tests {

// Opens `app` as a 360 × 640 window with SDL's software renderer on the test process's private
// Xvfb, on a reset director. False with `error` when there is no server or no window.
bool openTestWindow(engine::sdl::SdlApp& app, std::string& error);

// Resizes the window and handles its events until the window and the director have the new
// size (the X server answers asynchronously). False after 5 seconds without it.
bool resizeAndWait(engine::sdl::SdlApp& app, int width, int height);

// Queues a left mouse button event (SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP) at window pixel
// `at` for `window`.
void pushMouse(SDL_Window* window, Uint32 type, const engine::Vec2& at);

} // namespace desktop_tests
