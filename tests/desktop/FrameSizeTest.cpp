// The window's size and the design size: the game keeps the metrics its screens were laid out
// for, the gallery follows the window.
#include "desktop/FrameSize.h"
#include "engine/director/Director.h"
#include "game/app/AutoSceneSize.h"

#include <gtest/gtest.h>

namespace {

using desktop::DesignFollows;
using engine::Director;
using engine::Size;

TEST(FrameSize, TheGameKeepsTheDesignSizeOfTheWindowsFirstSize) {
    auto handler = desktop::frameSizeHandler(DesignFollows::FirstSize);
    handler(Size(540, 960));
    EXPECT_EQ(Director::getInstance()->getDesignResolutionSize(), Size(720, 1280));

    // A taller window later: the level on screen keeps the metrics its board was placed with
    // (the rules map touches to cells with them), and the window shows the same design.
    handler(Size(450, 900));
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(450, 900));
    EXPECT_EQ(Director::getInstance()->getDesignResolutionSize(), Size(720, 1280));
    const AutoSceneSize* metrics = AutoSceneSize::getInstance();
    EXPECT_FLOAT_EQ(metrics->screenHeight, 1280);
    EXPECT_FLOAT_EQ(metrics->screenCenter.y, 640);
}

TEST(FrameSize, TheGalleryFollowsEverySize) {
    auto handler = desktop::frameSizeHandler(DesignFollows::EverySize);
    handler(Size(540, 960));
    handler(Size(450, 900));
    EXPECT_EQ(Director::getInstance()->getFrameSize(), Size(450, 900));
    EXPECT_EQ(Director::getInstance()->getDesignResolutionSize(), Size(720, 1440));
    // Also wider than 9:16, where the game keeps 9:16: the gallery fills the window.
    handler(Size(360, 420));
    EXPECT_EQ(Director::getInstance()->getDesignResolutionSize(), Size(720, 840));
}

} // namespace
