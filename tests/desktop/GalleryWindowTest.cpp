// The art gallery in a real window under Xvfb follows the window when it is resized.

#include "desktop/GalleryScene.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "tests/desktop/ProcessRunner.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using engine::Director;
using engine::sdl::SdlApp;

namespace {

// The gallery's own colours at the window's left edge: the header band and the backdrop.
constexpr std::uint32_t HEADER = 0x0E1018;
constexpr std::uint32_t BACKDROP = 0x1C202C;

} // namespace

class GalleryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        const std::string& display = desktop_tests::sharedDisplay(&why);
        ASSERT_FALSE(display.empty()) << why;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        Director::getInstance()->reset();
        m_previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
        SdlApp::WindowOptions options;
        options.width = 360;
        options.height = 640;
        options.softwareRenderer = true;
        std::string error;
        ASSERT_EQ(m_app.open(options, error), SdlApp::OpenResult::OK) << error;
        desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
        ASSERT_NE(gallery, nullptr);
        Director::getInstance()->runWithScene(gallery);
        m_app.frame(1.0f / 60);
    }
    void TearDown() override {
        m_app.close();
        engine::FileUtils::getInstance()->setResourceRoot(m_previousRoot);
    }

    void resizeTo(int width, int height) {
        SDL_SetWindowSize(m_app.window(), width, height);
        engine::Size wanted(static_cast<float>(width), static_cast<float>(height));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_app.pixelSize() != wanted || Director::getInstance()->getFrameSize() != wanted) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the window was not resized";
            m_app.pumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // The colour (0xRRGGBB) of one pixel of a freshly drawn frame.
    std::uint32_t pixelAt(int x, int y) {
        m_app.frame(1.0f / 60, false);
        std::uint32_t pixel = 0;
        SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(m_app.window()), &one,
                                       SDL_PIXELFORMAT_ARGB8888, &pixel, 4),
                  0)
            << SDL_GetError();
        m_app.present();
        return pixel & 0xFFFFFF;
    }

    SdlApp m_app;
    std::string m_previousRoot;
};

TEST_F(GalleryWindowTest, AfterShrinkingAndGrowingTheHeaderIsAtTheTopAndNothingIsLeftBlack) {
    ASSERT_EQ(pixelAt(0, 1), HEADER);
    for (int height : {420, 900}) {
        SCOPED_TRACE(height);
        resizeTo(360, height);
        EXPECT_EQ(pixelAt(0, 1), HEADER) << "the header is out of view";
        EXPECT_EQ(pixelAt(0, height - 1), BACKDROP) << "a band below the gallery";
    }
}
