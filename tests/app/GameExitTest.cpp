/*
 * Opens the exit dialog and taps its buttons by node name. The two buttons that stay in the game
 * share one parameterised test, while the quit button has its own because it ends the director.
 */
#include "game/app/GameExit.h"
#include "Classes/TQWindowsManager.h"
#include "engine/director/Director.h"
#include "tests/screens/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GameExitTest : public WindowFixture, public testing::WithParamInterface<const char*> {};

// The node name serves as the test's suffix, which works because it holds letters only; gtest
// accepts just letters, digits and underscores there.
std::string buttonName(const testing::TestParamInfo<const char*>& param) {
    return param.param;
}

TEST_P(GameExitTest, StayButtonsCloseTheDialogAndKeepTheGameRunning) {
    GameExit* dialog = GameExit::create(nullptr);
    open(dialog);
    EXPECT_TRUE(isShowing(dialog));
    // Placed on this screen, not at the bottom: 760 of 1400 on a 1280-high screen.
    EXPECT_FLOAT_EQ(dialog->getContentNode()->getPositionY(), 760.0f * 1280.0f / 1400.0f);

    tapButton(dialog, GetParam());
    // The window count is checked after the closing has run its course, not straight after the
    // tap.
    finishClosing();
    EXPECT_FALSE(isShowing(dialog));
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameExitTest, testing::Values("CloseButton", "CancelButton"),
                         buttonName);

class GameExitQuitTest : public WindowFixture {};

TEST_F(GameExitQuitTest, QuitButtonEndsTheGameAtOnce) {
    GameExit* dialog = GameExit::create(nullptr);
    open(dialog);
    // No frames are stepped after the tap: the end must come from the tap itself.
    tapButton(dialog, "ExitButton");
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

} // namespace
