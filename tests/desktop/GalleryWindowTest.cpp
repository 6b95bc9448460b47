// The art gallery in a real window under Xvfb follows the window when it is resized.

#include "desktop/GalleryScene.h"
#include "engine/backends/sdl/SdlApp.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "tests/desktop/TestWindow.h"

#include <SDL.h>

#include <gtest/gtest.h>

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
        m_previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(M3_ASSET_DIR);
        std::string error;
        ASSERT_TRUE(desktop_tests::openTestWindow(m_app, error)) << error;
        desktop::GalleryScene* gallery = desktop::GalleryScene::create(M3_ASSET_DIR);
        ASSERT_NE(gallery, nullptr);
        Director::getInstance()->runWithScene(gallery);
        m_app.frame(1.0f / 60);
    }
    void TearDown() override {
        m_app.close();
        engine::FileUtils::getInstance()->setResourceRoot(m_previousRoot);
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
        ASSERT_TRUE(desktop_tests::resizeAndWait(m_app, 360, height)) << "not resized";
        EXPECT_EQ(pixelAt(0, 1), HEADER) << "the header is out of view";
        EXPECT_EQ(pixelAt(0, height - 1), BACKDROP) << "a band below the gallery";
    }
}
