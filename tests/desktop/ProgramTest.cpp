// match3 as a player starts it: flags, the screenshot, and the two ways it refuses to start.

#include "tests/desktop/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using desktop_tests::ProcessResult;
using desktop_tests::runProcess;

namespace {

const std::string MATCH3 = M3_MATCH3_PATH;

// The environment of a desktop without any display at all.
std::map<std::string, std::optional<std::string>> noDisplay() {
    return {{"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt}};
}

std::map<std::string, std::optional<std::string>> onXvfb() {
    std::string why;
    const std::string& display = desktop_tests::sharedDisplay(&why);
    EXPECT_FALSE(display.empty()) << why;
    return {{"DISPLAY", display},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"SDL_AUDIODRIVER", "dummy"}};
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(Match3Program, WithoutADisplaySaysSoInOneLineAndExitsWithTwo) {
    ProcessResult run = runProcess({MATCH3}, noDisplay(), 20);
    ASSERT_FALSE(run.timedOut) << "match3 hung without a display";
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "match3: no display available (set DISPLAY or run under xvfb-run)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_LT(run.seconds, 5.0);
}

TEST(Match3Program, AMissingAssetFolderIsNamed) {
    testing_support::TempDir dir;
    std::string missing = dir.file("no-such-assets");
    for (auto env : {noDisplay(), onXvfb()}) {
        ProcessResult run = runProcess({MATCH3, "--assets", missing}, env, 20);
        ASSERT_FALSE(run.timedOut);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    }
}

TEST(Match3Program, HelpListsEveryFlagAndBadFlagsAreRefused) {
    ProcessResult help = runProcess({MATCH3, "--help"}, noDisplay(), 20);
    EXPECT_EQ(help.exitCode, 0);
    for (const char* flag : {"--data-dir", "--seed", "--level", "--assets", "--screenshot",
                             "--frames", "--window", "--help"}) {
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    }

    ProcessResult bad = runProcess({MATCH3, "--seed", "many"}, noDisplay(), 20);
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.err.find("--seed"), std::string::npos) << bad.err;
    ProcessResult unknown = runProcess({MATCH3, "--fullscreen"}, noDisplay(), 20);
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.err.find("--fullscreen"), std::string::npos) << unknown.err;
}

TEST(Match3Program, ScreenshotOfTheGalleryHasTheWindowSizeAndShowsPictures) {
    testing_support::TempDir dir;
    std::string png = dir.file("gallery.png");
    ProcessResult run =
        runProcess({MATCH3, "--assets", M3_ASSET_DIR, "--data-dir", dir.file("data"), "--window",
                    "360x640", "--screenshot", png, "--frames", "5"},
                   onXvfb(), 60);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 360);
    EXPECT_EQ(image->h, 640);

    // Not blank: many colours (art, not a cleared window) and a real spread of brightness.
    std::set<std::uint32_t> colours;
    double sum = 0, sumSquares = 0;
    for (int y = 0; y < image->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            std::uint32_t p = row[x] & 0xFFFFFF;
            colours.insert(p);
            double luma = 0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF);
            sum += luma;
            sumSquares += luma * luma;
        }
    }
    double n = static_cast<double>(image->w) * image->h;
    double deviation = std::sqrt(sumSquares / n - (sum / n) * (sum / n));
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 500u);
    EXPECT_GT(deviation, 20.0);
}
