// match3 --shop as a player starts it: the shop over the title, the store reached through the
// Java host's stand-in, the stand-in banner drawn where the phone's banner shows, and the
// sharing stand-in's picture found in the asset folder.
#include "tests/desktop/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using desktop_tests::ProcessResult;
using desktop_tests::runProcess;

TEST(Match3Program, ShopOpensOverTheTitleWithTheStandInStoreAndBanner) {
    testing_support::TempDir dir;
    ProcessResult run =
        runProcess({M3_MATCH3_PATH, "--shop", "--offscreen", "--window", "360x640", "--frames",
                    "30", "--screenshot", dir.file("shot.png"), "--data-dir", dir.file("data")},
                   {{"DISPLAY", std::nullopt},
                    {"WAYLAND_DISPLAY", std::nullopt},
                    {"SDL_VIDEODRIVER", std::nullopt}},
                   90);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[Shop]"), std::string::npos) << run.err;
    if (run.err.find("no Java runtime found") != std::string::npos) {
        if (std::getenv("CI")) {
            FAIL() << "no Java runtime in CI";
        }
        GTEST_SKIP() << "no Java runtime: the stand-ins are off";
    }
    EXPECT_NE(run.err.find("IABPlugin: initialize [\"gem_pack_300\""), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[Desktop] banner ad placeholder shown at the bottom"),
              std::string::npos)
        << run.err;
    // The sharing stand-in finds the shipped picture a shared win sends (share.png of the
    // asset folder) at start-up.
    EXPECT_EQ(run.err.find("NativeBridge: no share picture"), std::string::npos) << run.err;

    // The strip's grey across the bottom of the picture (the banner is 100 of 1280 units high).
    SDL_Surface* loaded = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    for (int x : {5, 180, 354}) {
        const auto* row = static_cast<const Uint8*>(image->pixels) + 630 * image->pitch;
        const Uint8* pixel = row + x * 4;
        EXPECT_NEAR(pixel[0], 52, 20) << x;
        EXPECT_NEAR(pixel[1], 52, 20) << x;
        EXPECT_NEAR(pixel[2], 60, 20) << x;
    }
    SDL_FreeSurface(image);
}

} // namespace
