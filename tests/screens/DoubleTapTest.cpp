// Two taps on a window's leaving button in one frame, as a quick double tap gives them: the
// follow-up runs once and nothing is paid or spent twice.

#include "Classes/Utils/UIUtils.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/screens/GameEndBuy.h"
#include "game/screens/GameLose.h"
#include "game/screens/GamePause.h"
#include "game/screens/GameStartShow.h"
#include "game/screens/GameWin.h"
#include "game/screens/PlaySession.h"
#include "tests/screens/WindowFixture.h"

#include <functional>

namespace {

// Opens a window, taps one of its buttons twice, and then checks the call-back count, the wallet
// and that the window has gone. Each case names the button and supplies make, which builds the
// window and hangs the counter on a single call-back. A tap that led to some other call-back would
// leave the count at 0 and fail, just as a second run would with a count of 2.
struct DoubleTapCase {
    // Becomes the last part of the test's name, as in
    // Buttons/DoubleTapTest.FollowUpRunsOnceAndNothingIsTakenTwice/StartPlay, so it must be unique
    // among the cases and hold only letters, digits or underscores.
    const char* name;
    const char* button;
    // Builds the window with `counter` as the call-back the button leads to.
    std::function<TQWindow*(CallCounter& counter)> make;
};

// WithParamInterface only adds GetParam(); the gtest base class comes through WindowFixture, so
// deriving from TestWithParam instead would bring in a second one.
class DoubleTapTest : public WindowFixture, public ::testing::WithParamInterface<DoubleTapCase> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        loadLevel(16);
        setProgress(16, std::vector<int>(15, 3), std::vector<int>(15, 9000));
        for (int tool = 0; tool < DataManager::kToolCount; ++tool) {
            DataManager::getInstance()->getToolInfo(tool)->setNewShowed(true);
        }
        // Enough coins for a second charge to go through and show up: two boosters cost 1200 of
        // the 2000. With less than 1200, a second charge could be refused for want of coins and
        // the double tap would pass unnoticed.
        setWallet(2000, 500, 5);
        PlaySession::begin();
    }
};

TEST_P(DoubleTapTest, FollowUpRunsOnceAndNothingIsTakenTwice) {
    CallCounter counter;
    TQWindow* window = GetParam().make(counter);
    ASSERT_NE(window, nullptr);
    open(window);
    // Read after make and open, so only what the taps change is measured. The energy check below
    // compares with the 5 set in SetUp instead, and so also covers what building the window takes.
    const int coins = CoinManager::getInstance()->getCurrentCoin();
    const int gems = CoinManager::getInstance()->getCurrentGem();
    engine::Node* button = child(window, GetParam().button);
    ASSERT_NE(button, nullptr);
    tapNode(button);
    // No step between the two taps, so the second arrives before a frame can move or remove the
    // window. It uses the button pointer found before the first tap, which relies on that tap
    // leaving the node alive.
    tapNode(button);
    stepSeconds(1);
    EXPECT_EQ(counter.calls, 1);
    // The limits let one charge pass and fail on two: 600 coins less is accepted, 1200 less is
    // not, and energy may fall from 5 to 4 but not to 3. They are lower limits because the same
    // body serves buttons that take nothing.
    EXPECT_GE(CoinManager::getInstance()->getCurrentCoin(), coins - 600);
    EXPECT_GE(CoinManager::getInstance()->getCurrentGem(), gems - GameEndBuy::PRICE);
    EXPECT_GE(EnergyManager::getInstance()->getPower(), 4);
    EXPECT_FALSE(isShowing(window));
}

INSTANTIATE_TEST_SUITE_P(Buttons, DoubleTapTest,
                         ::testing::Values(DoubleTapCase{"StartPlay", "PlayButton",
                                                         [](CallCounter& c) -> TQWindow* {
                                                             GameStartShow* w =
                                                                 GameStartShow::create();
                                                             w->m_startCallback = c.callback();
                                                             // Picked through the handler before the window is
                                                             // opened and before the test reads the coins. This
                                                             // booster is where the 600 in the coin check comes
                                                             // from.
                                                             w->onToolClicked(
                                                                 0); // one booster, 600 coins
                                                             return w;
                                                         }},
                                           DoubleTapCase{"StartClose", "CloseButton",
                                                         [](CallCounter& c) -> TQWindow* {
                                                             GameStartShow* w =
                                                                 GameStartShow::create();
                                                             // CloseButton leads to a different call-back in each
                                                             // window: m_closeCallback here, m_giveUpCallback in
                                                             // GameEndBuy and m_homeCallback in GameWin.
                                                             w->m_closeCallback = c.callback();
                                                             return w;
                                                         }},
                                           DoubleTapCase{"ContinueBuy", "ContinueButton",
                                                         [](CallCounter& c) -> TQWindow* {
                                                             GameEndBuy* w = GameEndBuy::create();
                                                             w->m_continueCallback = c.callback();
                                                             return w;
                                                         }},
                                           DoubleTapCase{"ContinueGiveUp", "CloseButton",
                                                         [](CallCounter& c) -> TQWindow* {
                                                             GameEndBuy* w = GameEndBuy::create();
                                                             w->m_giveUpCallback = c.callback();
                                                             return w;
                                                         }},
                                           DoubleTapCase{"WinHome", "CloseButton",
                                                         [](CallCounter& c) -> TQWindow* {
                                                             GameWin* w = GameWin::create(5000);
                                                             w->m_homeCallback = c.callback();
                                                             return w;
                                                         }},
                                           DoubleTapCase{"LoseRetry", "RestartButton",
                                                         [](CallCounter& c) -> TQWindow* {
                                                             GameLose* w = GameLose::create(100);
                                                             w->m_retryCallback = c.callback();
                                                             return w;
                                                         }},
                                           DoubleTapCase{"PauseHome", "HomeButton",
                                                         [](CallCounter& c) -> TQWindow* {
                                                             GamePause* w = GamePause::create();
                                                             w->m_homeCallback = c.callback();
                                                             return w;
                                                         }}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
