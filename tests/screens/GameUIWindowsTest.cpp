/*
 * Follows the ways from the HUD through its windows and out of the level. A test calls a HUD
 * method, waits with openFromHud until the window is on top, taps a button, lets the closing
 * finish and then counts calls. The two exits given to setSceneExits are counters that add up
 * within a test, so a later check includes the earlier calls.
 */
#include "Classes/TQWindowsManager.h"
#include "game/board/GameBase.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameEndBuy.h"
#include "game/screens/GamePause.h"
#include "game/screens/GameStartShow.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameWin.h"
#include "tests/screens/WindowFixture.h"

namespace {

// The HUD's entries open the windows and lead out of the level through its exits.
class GameUIWindowsTest : public WindowFixture {
protected:
    // Level 3 is loaded with both levels before it won. The boosters are marked as presented so
    // that a start window opens without a tutorial tip, which would otherwise be the one top()
    // returns.
    void SetUp() override {
        WindowFixture::SetUp();
        m_hud->setSceneExits(m_playAgain.callback(), m_home.callback());
        loadLevel(3);
        setProgress(3, {3, 3}, {5000, 5000});
        setWallet(0, 300, 5);
        for (int tool = 0; tool < DataManager::kToolCount; ++tool) {
            DataManager::getInstance()->getToolInfo(tool)->setNewShowed(true);
        }
    }
    TQWindow* top() { return TQWindowsManager::getInstance()->getTopWindow(); }
    // Waits 1.07 s: the two opening spans of 0.4 and 0.62 s and a margin of 0.05. Reading top()
    // earlier could miss the window.
    void openFromHud() { stepSeconds(0.4f + 0.62f + 0.05f); }

    CallCounter m_playAgain, m_home;
};

TEST_F(GameUIWindowsTest, ContinueOfferAnswersTheRulesCallBacks) {
    CallCounter giveUp, cont;
    m_hud->showGameEndBuy(giveUp.callback(), cont.callback());
    openFromHud();
    auto* offer = dynamic_cast<GameEndBuy*>(top());
    ASSERT_NE(offer, nullptr);
    tapButton(offer, "ContinueButton");
    EXPECT_EQ(cont.calls, 1);
    // Continuing costs 225 gems here: 300 - 225 = 75.
    EXPECT_EQ(CoinManager::getInstance()->getCurrentGem(), 75);
    EXPECT_TRUE(logContains("[GameUI] open continue offer"));
}

TEST_F(GameUIWindowsTest, PauseRestartOpensTheStartWindowAndClosingItReturnsToTheLevel) {
    m_hud->ShowGamePause();
    openFromHud();
    ASSERT_NE(dynamic_cast<GamePause*>(top()), nullptr);
    tapButton(top(), "RestartButton");
    finishClosing();
    openFromHud();
    auto* start = dynamic_cast<GameStartShow*>(top());
    ASSERT_NE(start, nullptr);
    tapButton(start, "CloseButton");
    finishClosing();
    // The level is still running, so closing the start window uses neither exit.
    EXPECT_EQ(m_home.calls + m_playAgain.calls, 0);
    EXPECT_FALSE(TQWindowsManager::getInstance()->hasWindowsShowed());
}

TEST_F(GameUIWindowsTest, RetryAfterTheLevelIsOverGoesHomeWhenClosedAndPlaysAgainWhenStarted) {
    // Marks the level as over. That turns the close button of the start window into the way home,
    // where after a pause it returns to the level.
    m_hud->gameEndAction();
    m_hud->retry();
    openFromHud();
    tapButton(top(), "CloseButton");
    finishClosing();
    EXPECT_EQ(m_home.calls, 1);

    m_hud->retry();
    openFromHud();
    tapButton(top(), "PlayButton");
    finishClosing();
    EXPECT_EQ(m_playAgain.calls, 1);
    EXPECT_FALSE(TQWindowsManager::getInstance()->hasWindowsShowed());
}

TEST_F(GameUIWindowsTest, WinNextGoesHomeWithTheAutoNextSet) {
    m_hud->showGameWin(4600);
    openFromHud();
    ASSERT_NE(dynamic_cast<GameWin*>(top()), nullptr);
    tapButton(top(), "PlayButton");
    finishClosing();
    EXPECT_EQ(m_home.calls, 1);
    // The home exit alone does not say that the next level should follow; this flag carries that.
    EXPECT_TRUE(GameBase::m_isLevelAutoNext);
}

TEST_F(GameUIWindowsTest, NextStageOpensTheNextLevelsStartWindowAndNoneAfterTheLast) {
    m_hud->NextStage();
    // The stage moves on at once, before the start window is up.
    EXPECT_EQ(DataManager::getInstance()->getCurrentStage(), 4);
    openFromHud();
    ASSERT_NE(dynamic_cast<GameStartShow*>(top()), nullptr);
    tapButton(top(), "CloseButton");
    finishClosing();
    EXPECT_EQ(m_home.calls, 1);

    // Level 199 goes on to the last level, 200; after 200 the world map.
    loadLevel(199);
    m_hud->NextStage();
    EXPECT_EQ(DataManager::getInstance()->getCurrentStage(), 200);
    openFromHud();
    ASSERT_NE(dynamic_cast<GameStartShow*>(top()), nullptr);
    tapButton(top(), "CloseButton");
    finishClosing();
    EXPECT_EQ(m_home.calls, 2);
    loadLevel(200);
    m_hud->NextStage();
    // Checked without waiting: after the last level the home exit runs directly and no window
    // opens.
    EXPECT_EQ(m_home.calls, 3);
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
}

} // namespace
