/*
 * Checks the screen metrics derived from the window's frame while the design width stays at 720.
 * Each test sets the director's frame first and the virtual width second, then reads the shared
 * metrics object, so both calls are needed before any value is compared.
 */
#include "game/app/AutoSceneSize.h"

#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A frame size and the metrics expected from it. For 1080 x 1920 the pixel scale is 1080 / 720 =
// 1.5 and the design height 1920 / 1.5 = 1280; for the wider 1536 x 2048 the height decides, 2048
// / 1280 = 1.6. The cell size is 75 times the board scale.
struct FrameCase {
    float frameWidth, frameHeight;
    float pixelScale, designHeight, boardScale, cellSize;
};

class AutoSceneSizeTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(AutoSceneSizeTest, MetricsFollowTheFrame) {
    const FrameCase& c = GetParam();
    engine::Director::getInstance()->setFrameSize({c.frameWidth, c.frameHeight});
    AutoSceneSize* metrics = AutoSceneSize::getInstance();
    metrics->setVirtualScreenWidth(720);

    EXPECT_FLOAT_EQ(metrics->pixelScale, c.pixelScale);
    // The expected heights, scales and cell sizes are rounded decimals, hence the tolerances;
    // 0.98462 x 75 is 73.8465, for instance, where the table says 73.85.
    EXPECT_NEAR(metrics->designSize.height, c.designHeight, 1e-3);
    EXPECT_FLOAT_EQ(metrics->designSize.width, 720);
    EXPECT_NEAR(metrics->boardScale, c.boardScale, 1e-3);
    EXPECT_NEAR(metrics->cellSize, c.cellSize, 0.05);
    EXPECT_FLOAT_EQ(metrics->screenHeight, metrics->designSize.height);
    EXPECT_FLOAT_EQ(metrics->boardAreaCenter.y, (c.designHeight + 100) * 0.5f);
    EXPECT_FLOAT_EQ(metrics->screenCenter.x, 360);
    EXPECT_EQ(engine::Director::getInstance()->getDesignResolutionSize(),
              engine::Size(720, metrics->designSize.height));
}

INSTANTIATE_TEST_SUITE_P(Frames, AutoSceneSizeTest,
                         // Relatively wider than 9:16 (3:4, square, landscape): the 9:16
                         // design at the frame's height, with bands at the sides.
                         ::testing::Values(FrameCase{1080, 1920, 1.5f, 1280, 0.98462f, 73.85f},
                                           FrameCase{720, 1600, 1.0f, 1600, 1.0f, 75.0f},
                                           FrameCase{1536, 2048, 1.6f, 1280, 0.98462f, 73.85f},
                                           FrameCase{1280, 1280, 1.0f, 1280, 0.98462f, 73.85f},
                                           FrameCase{1280, 720, 0.5625f, 1280, 0.98462f, 73.85f}),
                         [](const auto& testInfo) {
                             // Names a case after its frame, such as Frame1080x1920. The casts
                             // drop the decimals, since a test name may not contain a point.
                             return "Frame" +
                                    std::to_string(static_cast<int>(testInfo.param.frameWidth)) +
                                    "x" +
                                    std::to_string(static_cast<int>(testInfo.param.frameHeight));
                         });

TEST(AutoSceneSizeLayout, LayoutHeightMapsOntoTheScreen) {
    engine::Director::getInstance()->setFrameSize({1080, 1920});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    // Layout heights are given for a screen of 1400, so 700 becomes 700 x 1280 / 1400 = 640 here.
    EXPECT_FLOAT_EQ(AutoSceneSize::getInstance()->layoutY(700), 640);
    EXPECT_FLOAT_EQ(AutoSceneSize::getInstance()->bannerHeight, 100);
    EXPECT_FLOAT_EQ(AutoSceneSize::getInstance()->topBarHeight, 210);
    EXPECT_FLOAT_EQ(AutoSceneSize::getInstance()->bottomBarHeight, 120);
}

} // namespace
