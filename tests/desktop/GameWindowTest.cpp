// The game in a real window on the private Xvfb, played with synthesised mouse clicks: the
// title's start button, the world map's level 1 button, the level start window. A screenshot
// of each screen is written (to M3_SCREENSHOT_DIR when set, to look at them).

#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/app/AppDelegate.h"
#include "game/app/StartScene.h"
#include "game/progress/WorldScene.h"
#include "game/screens/GameStartShow.h"
#include "tests/desktop/TestWindow.h"
#include "tests/support/RunningLayer.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

using engine::Vec2;

namespace {

using testing_support::runningLayer;

// Distinct colours of a PNG: a drawn screen has hundreds, a cleared one a few.
std::size_t colourCount(const std::string& png) {
    // A picture that cannot be read counts as zero colours, which fails the callers' lower limit
    // instead of crashing.
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) {
        return 0;
    }
    // The loop reads whole 32-bit pixels, whatever format the file was loaded in, so the surface
    // is converted first.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image->h; ++y) {
        // The pitch is in bytes and may be larger than the width times four, so the row offset is
        // added to a byte pointer before the cast.
        auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            // Alpha is masked off, so pixels that differ only in transparency count as one colour.
            colours.insert(row[x] & 0xFFFFFF);
        }
    }
    SDL_FreeSurface(image);
    return colours.size();
}

class GameWindowTest : public ::testing::Test {
protected:
    // Saves and settings go to a temporary folder, so the game starts without earlier progress and
    // level 1 is the current level on the map.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(desktop_tests::openTestWindow(m_app, error)) << error;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(M3_ASSET_DIR);
        files->setSearchPaths({});
        files->setWritablePath(m_data.path());
        engine::KeyValueStore::getInstance()->setDataDirectory(m_data.path());
        const char* shots = std::getenv("M3_SCREENSHOT_DIR");
        // A variable that is set but empty is treated like an unset one; the pictures then go to
        // the temporary folder.
        m_shots = shots && *shots ? shots : m_data.path();
    }
    void TearDown() override { m_app.close(); }

    // Each frame advances the game by a fixed sixtieth of a second, so waits are counted in game
    // time and do not depend on the machine's speed.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_app.pumpEvents();
            m_app.frame(1.0f / 60);
        }
    }
    // Ten seconds means at most 600 frames. The condition is tested before each frame and once
    // more after the last, so a change made by the final frame still counts, and a wait of zero
    // seconds still tests once.
    bool framesUntil(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) {
                return true;
            }
            frames(1);
        }
        return done();
    }
    // A left click on the window pixel under the node's centre.
    void click(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        const Vec2 at =
            m_app.designToWindow(node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        desktop_tests::pushMouse(m_app.window(), SDL_MOUSEBUTTONDOWN, at);
        desktop_tests::pushMouse(m_app.window(), SDL_MOUSEBUTTONUP, at);
        frames(1);
    }
    // The next frame drawn and written as `name`; its number of colours.
    std::size_t screenshot(const std::string& name) {
        const std::string png = m_shots + "/" + name;
        m_app.pumpEvents();
        // The frame is drawn without being presented, so the pixels can be read back first;
        // present() then finishes it.
        m_app.frame(1.0f / 60, false);
        std::string error;
        EXPECT_TRUE(m_app.saveScreenshot(png, error)) << error;
        m_app.present();
        return colourCount(png);
    }

    // Members are destroyed in reverse order, so the app goes before the folder it was given.
    testing_support::TempDir m_data;
    std::string m_shots;
    engine::sdl::SdlApp m_app;
};

TEST_F(GameWindowTest, TitleThenMapThenLevelOneStartWindowByMouseClicks) {
    AppDelegate game;
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    engine::ui::Button* start = nullptr;
    ASSERT_TRUE(framesUntil(10, [&start] {
        // The running layer is looked up anew for each frame, because the title may not be there
        // yet; without it the button stays null and the wait goes on.
        StartScene* title = runningLayer<StartScene>();
        start = title ? title->getStartButton() : nullptr;
        // Full opacity marks the end of the fade, so the click does not reach a button that is
        // still appearing.
        return start && start->isVisible() && start->getOpacity() == 255;
    })) << "the start button fades in";
    EXPECT_GT(screenshot("playtest-1-title.png"), 200u);

    click(start);
    ASSERT_TRUE(framesUntil(3, [] { return runningLayer<WorldScene>() != nullptr; }))
        << "the start button opens the map";
    // 150 frames are two and a half seconds of game time.
    frames(150); // the first scroll
    EXPECT_GT(screenshot("playtest-2-map.png"), 200u);

    WorldScene* map = runningLayer<WorldScene>();
    engine::ui::Button* level1 = map->getLevelButton(1);
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(map->getLevelButtonImage(1), "level_current.png");
    click(level1);
    ASSERT_TRUE(framesUntil(3, [] {
        return dynamic_cast<GameStartShow*>(TQWindowsManager::getInstance()->getTopWindow());
    })) << "level 1's button opens its start window";
    frames(60); // its slide
    EXPECT_GT(screenshot("playtest-3-start-window.png"), 200u);
    // Fetched again, since the frames run in between could have changed the top window.
    auto* window = dynamic_cast<GameStartShow*>(TQWindowsManager::getInstance()->getTopWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_NE(UIUtils::seekNodeByName(window, "PlayButton"), nullptr);
}

} // namespace
