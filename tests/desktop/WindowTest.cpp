// The real window under Xvfb: mouse clicks reach buttons, resizing keeps the mapping, keys and
// minimising reach the engine.

#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "tests/desktop/TestWindow.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using desktop_tests::pushMouse;
using engine::Director;
using engine::Vec2;
using engine::sdl::SdlApp;

namespace {

// Queues the event as if the window system had sent it. The real window keeps its state, so no
// window manager is needed to minimise it.
void pushWindowEvent(SDL_Window* window, Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = what;
    SDL_PushEvent(&event);
}

// Queues one key event carrying just the state and the key symbol; a full key stroke takes a down
// and an up.
void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

} // namespace

// Each test gets its own window of 360 × 640 pixels showing a 720 × 1280 design, with one button
// whose clicks are counted in m_clicks.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failed ASSERT here ends SetUp and gtest skips the test body, but TearDown still runs,
        // so closing the app has to work without an open window.
        ASSERT_TRUE(desktop_tests::openTestWindow(m_app, error)) << error;

        // A button from a plain picture, placed in design space.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 120, 60, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF3080F0);
        std::string png = m_dir.file("button.png");
        IMG_SavePNG(s, png.c_str());
        SDL_FreeSurface(s);
        m_scene = engine::Scene::create();
        m_button = engine::ui::Button::create(png);
        ASSERT_NE(m_button, nullptr);
        m_button->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_button->setPosition(Vec2(500, 300));
        m_button->addClickEventListener([this](engine::Ref*) { ++m_clicks; });
        m_scene->addChild(m_button);
        Director::getInstance()->runWithScene(m_scene);
        // One frame runs after the scene is handed over, so the tests begin with a scene that has
        // been through the loop.
        m_app.frame(1.0f / 60);
    }
    void TearDown() override { m_app.close(); }

    // Clicks the window at the pixel under a design point.
    void clickAt(const Vec2& design) {
        // Converted anew for each click, so the same design point is still hit after a resize.
        Vec2 at = m_app.designToWindow(design);
        pushMouse(m_app.window(), SDL_MOUSEBUTTONDOWN, at);
        pushMouse(m_app.window(), SDL_MOUSEBUTTONUP, at);
        m_app.pumpEvents();
        m_app.frame(1.0f / 60);
    }

    testing_support::TempDir m_dir;
    SdlApp m_app;
    engine::Scene* m_scene = nullptr;
    engine::ui::Button* m_button = nullptr;
    int m_clicks = 0;
};

TEST_F(WindowTest, AClickOnAButtonRunsItsCallback) {
    EXPECT_EQ(Director::getInstance()->getDesignResolutionSize(), engine::Size(720, 1280));
    // Design (500, 300) at half scale: 250 across, (1280 - 300) / 2 = 490 down.
    Vec2 at = m_app.designToWindow(Vec2(500, 300));
    EXPECT_NEAR(at.x, 250, 0.5f);
    EXPECT_NEAR(at.y, 490, 0.5f);
    // Press and release are queued together and one pump delivers both. The callback is expected
    // at once, without a frame in between.
    pushMouse(m_app.window(), SDL_MOUSEBUTTONDOWN, at);
    pushMouse(m_app.window(), SDL_MOUSEBUTTONUP, at);
    m_app.pumpEvents();
    EXPECT_EQ(m_clicks, 1);

    clickAt(Vec2(100, 1000)); // far from the button
    // The button's top edge is at 300 + 30 = 330, so y = 380 misses it by 50.
    clickAt(Vec2(500, 380));  // just above it (it is 60 high around y = 300)
    EXPECT_EQ(m_clicks, 1);
    // The button is 120 wide around x = 500, so it spans 440 to 560 and 270 to 330. This point
    // lies 5 units inside the left and bottom edges.
    clickAt(Vec2(445, 275)); // near its bottom-left corner, inside
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(WindowTest, APressDraggedOffTheButtonDoesNotClick) {
    Vec2 on = m_app.designToWindow(Vec2(500, 300));
    // Same x as the button but 370 units above its top edge, so only the height takes the pointer
    // off it.
    Vec2 off = m_app.designToWindow(Vec2(500, 700));
    pushMouse(m_app.window(), SDL_MOUSEBUTTONDOWN, on);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(m_app.window());
    // The mask says the left button is held during the move, which makes it a drag and not a
    // hover.
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = static_cast<int>(off.x);
    motion.motion.y = static_cast<int>(off.y);
    SDL_PushEvent(&motion);
    pushMouse(m_app.window(), SDL_MOUSEBUTTONUP, off);
    m_app.pumpEvents();
    EXPECT_EQ(m_clicks, 0);
}

TEST_F(WindowTest, AfterAResizeTheDesignHeightFollowsAndClicksStillLand) {
    ASSERT_TRUE(desktop_tests::resizeAndWait(m_app, 450, 600)) << "the window was not resized";
    m_app.frame(1.0f / 60);
    // The design width stays 720, so the scale is 450 / 720 = 0.625 and the height becomes 600 /
    // 0.625 = 960.
    EXPECT_EQ(Director::getInstance()->getDesignResolutionSize(), engine::Size(720, 960));
    EXPECT_FLOAT_EQ(m_app.renderer()->viewport().scale(), 450.0f / 720.0f);
    // The window's centre maps to the design's centre: 225 / 0.625 = 360 across and 960 - 300 /
    // 0.625 = 480 up. The y axis is flipped between the two.
    Vec2 back = m_app.windowToDesign(225, 300);
    EXPECT_TRUE(back.equals(Vec2(360, 480), 0.01f));
    clickAt(Vec2(500, 300));
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(WindowTest, EscapeAndBackspaceAreTheBackKey) {
    int backs = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    // Counts on release, so a down and up pair adds one, not two.
    keys->onKeyReleased = [&backs](engine::KeyCode key) {
        backs += key == engine::KeyCode::KEY_BACK ? 1 : 0;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          m_scene);
    // The letter is the control: three keys are pressed, and two of them must count as back.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_a}) {
        pushKey(SDL_KEYDOWN, key);
        pushKey(SDL_KEYUP, key);
    }
    m_app.pumpEvents();
    EXPECT_EQ(backs, 2);
}

TEST_F(WindowTest, MinimisingPausesTheDirectorAndRestoringResumesIt) {
    // Let the events of the window's opening arrive first.
    for (int i = 0; i < 20; ++i) {
        m_app.pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Read after the opening events have settled, as the checks below compare exact frame counts.
    std::uint64_t frames = Director::getInstance()->getTotalFrames();
    pushWindowEvent(m_app.window(), SDL_WINDOWEVENT_MINIMIZED);
    m_app.pumpEvents();
    EXPECT_TRUE(Director::getInstance()->isPaused());
    // A frame asked for while paused must not add to the total.
    m_app.frame(1.0f / 60);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    pushWindowEvent(m_app.window(), SDL_WINDOWEVENT_RESTORED);
    m_app.pumpEvents();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    m_app.frame(1.0f / 60);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 1);
}

TEST_F(WindowTest, MinimisingAndRestoringCallTheApplicationsLifecycleHandlersOnce) {
    // Opening the window can itself send shown or similar events. They are drained before the
    // handlers are set, so they cannot add to the counts.
    for (int i = 0; i < 20; ++i) {
        m_app.pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int background = 0, foreground = 0;
    m_app.setLifecycleHandlers([&background] { ++background; }, [&foreground] { ++foreground; });
    // Minimised and hidden both mean the app left the screen. Two events arrive, yet the
    // background handler must run once; restored and shown are paired the same way below.
    pushWindowEvent(m_app.window(), SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(m_app.window(), SDL_WINDOWEVENT_HIDDEN);
    m_app.pumpEvents();
    EXPECT_EQ(background, 1);
    EXPECT_FALSE(Director::getInstance()->isPaused()) << "the handler decides, not the window";
    pushWindowEvent(m_app.window(), SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(m_app.window(), SDL_WINDOWEVENT_SHOWN);
    m_app.pumpEvents();
    EXPECT_EQ(foreground, 1);
    // The handlers refer to local counters, so they are removed before those go out of scope and
    // before TearDown closes the window.
    m_app.setLifecycleHandlers(nullptr, nullptr);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    auto start = std::chrono::steady_clock::now();
    // run() returns only when the loop ends. The quit event is queued beforehand, since nothing
    // could queue it from this thread once the loop has started.
    m_app.run();
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
