#pragma once

#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL.h>

#include <functional>
#include <string>

namespace engine::sdl {

// The window around the engine: opens an SDL window with a renderer, installs an SdlRenderer
// as the director's renderer, turns window events into engine input (the left mouse button is
// touch 0; Escape, Backspace and the Android back key are KEY_BACK), and runs the frame loop.
class SdlApp {
public:
    struct WindowOptions {
        std::string title = "Match 3";
        // Window size in screen units; 0 = 720 × 1280 scaled down to fit the screen.
        int width = 0;
        int height = 0;
        bool resizable = true;
        // Else SDL picks when the machine has a GPU, software as the last resort; without a GPU
        // the software renderer in any case.
        bool softwareRenderer = false;
        // How frames are drawn (AUTO: our compositor on the software renderer).
        SdlRenderer::Mode drawing = SdlRenderer::Mode::AUTO;
        bool hidden = false;
    };

    enum class OpenResult { OK, NO_DISPLAY, FAILED };

    // The design width; the design height follows the window's aspect.
    static constexpr float DESIGN_WIDTH = 720;
    static constexpr float MAX_FRAME_TIME = 1.0f / 20; // longer frames are capped
    static constexpr int FRAMES_PER_SECOND = 60;
    // The window never gets smaller than this (screen units).
    static constexpr int MIN_WINDOW_WIDTH = 180;
    static constexpr int MIN_WINDOW_HEIGHT = 240;

    SdlApp() = default;
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // False with a reason when no display can be reached: on Linux neither DISPLAY nor
    // WAYLAND_DISPLAY is set and no SDL video driver was chosen (dummy, offscreen and the
    // like need no display).
    static bool displayReachable(std::string& why);

    OpenResult open(const WindowOptions& options, std::string& error);
    // Leaves the director with the headless renderer; textures and frames are dropped first.
    void close();
    bool isOpen() const { return m_window != nullptr; }

    // Runs when the window's pixel size is known or changes, before the next frame. The
    // default sets the director's frame size and a design resolution of DESIGN_WIDTH across.
    void setFrameSizeHandler(std::function<void(const Size& pixels)> handler);
    // Mouse wheel steps (positive = away from the user, i.e. scroll up).
    void setWheelHandler(std::function<void(float steps)> handler) {
        m_onWheel = std::move(handler);
    }
    // Run when the window is minimised or hidden (the app goes to the background) and when it
    // is shown again; empty handlers pause and resume the director.
    void setLifecycleHandlers(std::function<void()> background, std::function<void()> foreground) {
        m_onBackground = std::move(background);
        m_onForeground = std::move(foreground);
    }
    // Runs once, right after the first frame is shown.
    void setFirstPresentHandler(std::function<void()> handler) {
        m_onFirstPresent = std::move(handler);
    }

    // Handles every pending window event; false once the user asked to quit.
    bool pumpEvents();
    // One frame: events already pumped, the director steps `dt` and draws, the picture is
    // shown (unless `present` is false, e.g. before a screenshot is read).
    void frame(float dt, bool present = true);
    void present();
    // Frames until the director ends or the window closes, at 60 per second with the real
    // frame time capped at MAX_FRAME_TIME.
    void run();
    // Renders `frames` frames of 1/60 s as fast as possible, then writes the last one as PNG.
    bool runForScreenshot(int frames, const std::string& pngPath, std::string& error);
    // Writes what the last frame drew (call before present) as PNG.
    bool saveScreenshot(const std::string& pngPath, std::string& error);

    SDL_Window* window() const { return m_window; }
    SdlRenderer* renderer() const { return m_renderer; }
    // The output's size in pixels.
    Size pixelSize() const;
    // A window position (screen units, origin top-left) in design space.
    Vec2 windowToDesign(int x, int y) const;
    // The window position of a design-space point.
    Vec2 designToWindow(const Vec2& design) const;

private:
    void handleEvent(const SDL_Event& event);
    void updateFrameSize();
    void syncViewport();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    SdlRenderer* m_renderer = nullptr; // owned by the director
    std::function<void(const Size&)> m_onFrameSize;
    std::function<void(float)> m_onWheel;
    std::function<void()> m_onFirstPresent;
    std::function<void()> m_onBackground;
    std::function<void()> m_onForeground;
    bool m_mouseDown = false;
    bool m_minimised = false;
    bool m_quit = false;
    bool m_ownsVideo = false;
};

} // namespace engine::sdl
