/*
 * Runs the game in an SDL window: it opens the window and its renderer, feeds input to the
 * director and paces the frames. `open` must succeed before frames, presents or coordinate
 * conversions are used, and `close` undoes it in reverse. A size change goes first to the frame
 * size handler, which may choose a new design resolution, and then to the renderer's viewport,
 * which turns window positions into design positions. The director's paused and ended states,
 * together with the quit flag, decide whether the loop draws, sleeps or stops.
 */
#include "engine/backends/sdl/SdlApp.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace engine::sdl {

namespace {

// A variable that is set but empty counts as unset.
bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether the machine has a GPU the accelerated renderer could use. Without one (no render
// node), SDL's accelerated renderer is GL drawn by the CPU: it takes 100-250 ms to start (it
// loads and starts the GL rasteriser) and some 80 MB more memory than the software renderer
// with our compositor, which draws the same pictures.
bool gpuPresent() {
#if defined(__linux__)
    // With an error code, a missing directory gives an empty range instead of an exception, and
    // the answer is then false.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        // Prefix test: "renderD128" matches, "card0" does not.
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// Keeps the design width fixed and derives the height from the window's aspect, so EXACT_FIT does
// not distort: 720 by 1440 pixels give a height of twice DESIGN_WIDTH.
void defaultFrameSize(const Size& pixels) {
    Director* director = Director::getInstance();
    director->setFrameSize(pixels);
    director->setDesignResolutionSize(SdlApp::DESIGN_WIDTH,
                                      DesignViewport::designHeightFor(SdlApp::DESIGN_WIDTH, pixels),
                                      ResolutionPolicy::EXACT_FIT);
}

} // namespace

SdlApp::~SdlApp() {
    close();
}

bool SdlApp::displayReachable(std::string& why) {
#if defined(__linux__)
    // SDL_VIDEODRIVER counts too, because it can select a driver that needs no display server.
    // `why` is written only on failure.
    if (!envSet("SDL_VIDEODRIVER") && !envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY")) {
        why = "no display available (set DISPLAY or run under xvfb-run)";
        return false;
    }
#endif
    (void)why;
    return true;
}

SdlApp::OpenResult SdlApp::open(const WindowOptions& options, std::string& error) {
    if (!displayReachable(error)) {
        return OpenResult::NO_DISPLAY;
    }
    // If the host already started SDL video, `m_ownsVideo` is not set here and `close` leaves the
    // subsystem running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display available (") + SDL_GetError() + ")";
            return OpenResult::NO_DISPLAY;
        }
        m_ownsVideo = true;
    }
    int width = options.width, height = options.height;
    // One missing dimension is enough to have both replaced.
    if (width <= 0 || height <= 0) {
        // 720 × 1280, scaled down (never up) to fit the screen with room for the title bar.
        float scale = 1;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The smallest factor wins, and 1 caps it. A usable area of 1920 by 1080 gives min(1,
            // 2.53, 0.776), so the window becomes 559 by 994.
            scale = std::min({1.0f, usable.w * 0.95f / 720.0f, usable.h * 0.92f / 1280.0f});
        }
        width = static_cast<int>(std::lround(720 * scale));
        height = static_cast<int>(std::lround(1280 * scale));
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return OpenResult::FAILED;
    }
    SDL_SetWindowMinimumSize(m_window, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    // If creating the accelerated renderer fails, the pointer stays null and the software branch
    // below takes over.
    if (!options.softwareRenderer && gpuPresent()) {
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!m_sdlRenderer) {
        // The software renderer draws into the window's own framebuffer. Left to itself SDL
        // may back that framebuffer with a hidden accelerated renderer, which on a machine
        // without a GPU loads and starts the GL rasteriser: a tenth of a second or more
        // before the first frame, for nothing. An SDL_FRAMEBUFFER_ACCELERATION set in the
        // environment still wins.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        m_sdlRenderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_sdlRenderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        close();
        return OpenResult::FAILED;
    }
    auto renderer = std::make_unique<SdlRenderer>(m_sdlRenderer, options.drawing);
    // The director takes ownership on the next line; `m_renderer` is a borrowed pointer that
    // `close` must clear.
    m_renderer = renderer.get();
    Director::getInstance()->setRenderer(std::move(renderer));
    // A handler installed before `open` is kept.
    if (!m_onFrameSize) {
        m_onFrameSize = defaultFrameSize;
    }
    m_quit = false;
    m_mouseDown = false;
    // Comes last because it calls the frame size handler and sets the viewport of the renderer
    // installed above.
    updateFrameSize();
    return OpenResult::OK;
}

// Each step checks and then clears its own member, so this also handles a half-finished `open` and
// repeated calls.
void SdlApp::close() {
    if (m_renderer) {
        // Everything that holds a texture of this renderer goes before the renderer does.
        Director* director = Director::getInstance();
        director->reset();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::getInstance()->drain();
        // Must come before SDL_DestroyRenderer, since the `SdlRenderer` was built on
        // `m_sdlRenderer`. The pointer below is only cleared, not deleted, as the director was
        // given ownership.
        director->setRenderer(nullptr);
        m_renderer = nullptr;
    }
    if (m_sdlRenderer) {
        SDL_DestroyRenderer(m_sdlRenderer);
        m_sdlRenderer = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    // Balances the SDL_InitSubSystem call in `open`, and only if that call was made here.
    if (m_ownsVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_ownsVideo = false;
    }
}

// Null restores the default. With a window open the handler runs at once, so it need not wait for
// a resize to learn the size.
void SdlApp::setFrameSizeHandler(std::function<void(const Size&)> handler) {
    m_onFrameSize = handler ? std::move(handler) : defaultFrameSize;
    if (m_window) {
        updateFrameSize();
    }
}

// Output pixels, not window units. Without a renderer it is 0 by 0, which `updateFrameSize`
// ignores.
Size SdlApp::pixelSize() const {
    int w = 0, h = 0;
    if (m_sdlRenderer) {
        SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h);
    }
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlApp::updateFrameSize() {
    Size pixels = pixelSize();
    if (pixels.width <= 0 || pixels.height <= 0) {
        return;
    }
    // The handler goes first because it may change the design resolution that `syncViewport` then
    // reads.
    m_onFrameSize(pixels);
    syncViewport();
}

void SdlApp::syncViewport() {
    if (m_renderer) {
        m_renderer->setViewport(Director::getInstance()->getDesignResolutionSize(), pixelSize());
    }
}

// Needs an open window and renderer. In a window 800 units wide with 1600 output pixels, x = 400
// becomes pixel 800; the viewport then removes its offset and scale and flips y. The lower bound
// of 1 avoids dividing by zero.
Vec2 SdlApp::windowToDesign(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    Size pixels = pixelSize();
    // Window units and output pixels differ on high-density screens.
    Vec2 pixel(static_cast<float>(x) * pixels.width / static_cast<float>(std::max(1, ww)),
               static_cast<float>(y) * pixels.height / static_cast<float>(std::max(1, wh)));
    return m_renderer->viewport().toDesign(pixel);
}

// The inverse of `windowToDesign`: viewport first, then pixels back to window units.
Vec2 SdlApp::designToWindow(const Vec2& design) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    Size pixels = pixelSize();
    Vec2 pixel = m_renderer->viewport().toPixel(design);
    return Vec2(pixel.x * static_cast<float>(ww) / std::max(1.0f, pixels.width),
                pixel.y * static_cast<float>(wh) / std::max(1.0f, pixels.height));
}

// -- events -----------------------------------------------------------------------------------

bool SdlApp::pumpEvents() {
    SDL_Event event;
    // Empties the whole queue before answering, so events queued behind a quit are still handled.
    while (SDL_PollEvent(&event)) {
        handleEvent(event);
    }
    return !m_quit;
}

void SdlApp::handleEvent(const SDL_Event& event) {
    Director* director = Director::getInstance();
    EventDispatcher* input = director->getEventDispatcher();
    switch (event.type) {
    case SDL_QUIT:
        // The flag makes `pumpEvents` return false, while `end` tells the director itself; `run`
        // checks both.
        m_quit = true;
        director->end();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateFrameSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Minimising and hiding share one flag, so if both events arrive the background step
            // runs once.
            if (!m_minimised) {
                m_minimised = true;
                // A handler replaces the default pause rather than adding to it, so it must pause
                // the director itself if the loop should sleep.
                if (m_onBackground) {
                    m_onBackground();
                } else {
                    director->pause();
                }
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            // A shown event can arrive while the window is still minimised; the flag then stays
            // set until a later event finds it restored.
            if (m_minimised && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) {
                m_minimised = false;
                if (m_onForeground) {
                    m_onForeground();
                } else {
                    director->resume();
                }
            }
            break;
        case SDL_WINDOWEVENT_LEAVE:
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // The left button plays touch 0. `m_mouseDown` keeps the sequence balanced: one began,
        // then moves, then one ended, with no moves while the button is up.
        if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
            m_mouseDown = true;
            input->dispatchTouchBegan(0, windowToDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_mouseDown) {
            input->dispatchTouchMoved(0, windowToDesign(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
            m_mouseDown = false;
            input->dispatchTouchEnded(0, windowToDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEWHEEL:
        if (m_onWheel) {
            float steps = event.wheel.preciseY;
            // SDL reports reversed values under flipped scrolling; negating them gives handlers
            // the same direction on every system.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                steps = -steps;
            }
            m_onWheel(steps);
        }
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding the key gives a single press.
        if (isBackKey(event.key.keysym.sym) && !event.key.repeat) {
            input->dispatchKeyPressed(KeyCode::KEY_BACK);
        }
        break;
    case SDL_KEYUP:
        if (isBackKey(event.key.keysym.sym)) {
            input->dispatchKeyReleased(KeyCode::KEY_BACK);
        }
        break;
    default:
        break;
    }
}

// -- frames -----------------------------------------------------------------------------------

void SdlApp::frame(float dt, bool show) {
    Director* director = Director::getInstance();
    // Repeated each frame, so a design resolution changed by the game takes effect without a
    // resize.
    syncViewport();
    // Read before `mainLoop`, which may itself pause or end the director: the frame in which that
    // happens is still presented, later ones are not.
    bool drawn = !director->isPaused() && !director->isEnded();
    director->mainLoop(dt);
    if (show && drawn) {
        present();
    }
}

void SdlApp::present() {
    SDL_RenderPresent(m_sdlRenderer);
    if (m_onFirstPresent) {
        // Moved out and cleared before the call, so it runs once and may install a new handler or
        // present again without recursing. The explicit null is needed because a moved-from
        // std::function has an unspecified value.
        std::function<void()> handler = std::move(m_onFirstPresent);
        m_onFirstPresent = nullptr;
        handler();
    }
}

void SdlApp::run() {
    Director* director = Director::getInstance();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const double frameSeconds = 1.0 / FRAMES_PER_SECOND;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!director->isEnded() && pumpEvents()) {
        if (director->isPaused()) {
            // Minimised: nothing to draw; sleep until something happens.
            SDL_WaitEventTimeout(nullptr, 100);
            // Restarting the clock keeps the time spent asleep out of the first step after
            // resuming.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        // The cap turns a long stall into one slow step instead of a jump in game time.
        frame(static_cast<float>(std::min(dt, static_cast<double>(MAX_FRAME_TIME))));
        double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
        // Sleeps for the rest of the frame, rounded down to whole milliseconds: at 60 frames per
        // second, 5 ms of work leaves 11.67, so 11. A late frame does not sleep.
        if (spent < frameSeconds) {
            SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        }
    }
    director->mainLoop(0); // lets the director drop its scenes after end()
}

// Uses fixed time steps, so the game time reached depends on `frames` and not on the machine's
// speed.
bool SdlApp::runForScreenshot(int frames, const std::string& pngPath, std::string& error) {
    Director* director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        if (!pumpEvents() || director->isEnded()) {
            error = "the program ended before the screenshot";
            return false;
        }
        bool last = i + 1 == frames;
        // The last frame is drawn but not presented, because the back buffer is undefined after a
        // present. With 3 frames, the first two are shown and the third is read first.
        frame(1.0f / FRAMES_PER_SECOND, !last);
    }
    // Zero or fewer still draws one frame, so there is something to read.
    if (frames <= 0) {
        frame(1.0f / FRAMES_PER_SECOND, false);
    }
    bool saved = saveScreenshot(pngPath, error);
    // Shows the held-back frame, whether or not saving worked.
    present();
    return saved;
}

// Reads the current render target, so call it after drawing and before `present`.
bool SdlApp::saveScreenshot(const std::string& pngPath, std::string& error) {
    Size pixels = pixelSize();
    int w = static_cast<int>(pixels.width), h = static_cast<int>(pixels.height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // The surface has the same ARGB8888 format as the read, so pixels land in it directly, using
    // its own pitch.
    bool ok = SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                   surface->pixels, surface->pitch) == 0;
    if (!ok) {
        error = std::string("cannot read the window: ") + SDL_GetError();
    } else if (IMG_SavePNG(surface, pngPath.c_str()) != 0) {
        error = "cannot write " + pngPath + ": " + IMG_GetError();
        ok = false;
    }
    // Reached after a failed read or write as well, so the surface is freed on each path that
    // created it.
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine::sdl
