/*
 * Drives the window shown before a level and checks which boosters can be picked, when coins and
 * energy leave the wallet, and which callback runs. A test fills the wallet, opens the window on a
 * level, taps, and usually calls finishClosing, because starting and closing take effect only once
 * the window has closed. The picks live in DataManager's coinToolSelected and not in the window,
 * so they can outlast it and have to be reset by the next one.
 */
#include "game/screens/GameStartShow.h"
#include "Classes/CircleText.h"
#include "Classes/TQLangManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/screens/ShopLinks.h"
#include "tests/screens/WindowFixture.h"

namespace {

// The two counters stand in for the owner's callbacks, so a test can tell a start from a close by
// which count moved.
class GameStartShowTest : public WindowFixture {
protected:
    // Level `level` with every level before it won, every booster already presented.
    GameStartShow* openAt(int level, bool presented = true) {
        // The wallet must be set before this helper is called, since opening can itself add coins:
        // with presented false at level 12, a wallet of 0 holds 1600 when it returns.
        loadLevel(level);
        // Fills only the levels before this one: level 16 gets two lists of fifteen entries, level
        // 1 two empty lists.
        setProgress(level, std::vector<int>(level - 1, 3), std::vector<int>(level - 1, 5000));
        for (int tool = 0; tool < DataManager::kToolCount; ++tool) {
            DataManager::getInstance()->getToolInfo(tool)->setNewShowed(presented);
        }
        GameStartShow* window = GameStartShow::create();
        window->m_startCallback = m_started.callback();
        window->m_closeCallback = m_closed.callback();
        open(window);
        return window;
    }
    // Positions count from 0 but the node names from 1, so position 2 is searched below
    // ToolNode_3. A missing tool node gives nullptr.
    engine::Node* booster(GameStartShow* window, int position, const char* name) {
        engine::Node* node = child(window, "ToolNode_" + std::to_string(position + 1));
        return node ? UIUtils::seekNodeByName(node, name) : nullptr;
    }
    // Sends a touch to the button instead of calling a handler, so a button with touch disabled
    // ignores it; the state test depends on that.
    void tapBooster(GameStartShow* window, int position) {
        tapNode(window->getToolButton(position));
    }
    static int coins() { return CoinManager::getInstance()->getCurrentCoin(); }
    static int power() { return EnergyManager::getInstance()->getPower(); }
    // A reference into DataManager, so each call reads the live selection, even after the window
    // has gone.
    static const std::array<bool, 3>& selected() {
        return DataManager::getInstance()->coinToolSelected;
    }

    CallCounter m_started;
    CallCounter m_closed;
};

// Position 0: more moves (600, level 3); 1: more time (600, level 16); 2: score boost (1000,
// level 12).
struct BoosterCase {
    const char* name;
    // Decides both the locks and the kind of limit: among these cases 28 is a timed level, while
    // 12 and 16 are limited by moves.
    int level;
    // Per position: 'L' locked, 'G' greyed (wrong limit), 'U' usable.
    const char* states;
    // One entry per position, separated by commas. A locked booster shows the level that unlocks
    // it, a greyed one keeps its price.
    const char* prices;
};

class BoosterStateTest : public GameStartShowTest,
                         public ::testing::WithParamInterface<BoosterCase> {};

// Turns what the window shows into two strings and compares them with the case, then taps every
// position. At level 16 the strings must be "UGU" and "600,600,1000", and after the taps positions
// 0 and 2 are selected while 1 is not.
TEST_P(BoosterStateTest, LockedGreyedAndUsableBoostersShowTheirPriceOrLevel) {
    // 5000 coins cover all three boosters together (600 + 600 + 1000 = 2200), so no tap below can
    // fail for lack of coins.
    setWallet(5000, 0, 5);
    GameStartShow* window = openAt(GetParam().level);
    std::string states, prices;
    for (int p = 0; p < GameStartShow::BOOSTER_COUNT; ++p) {
        bool locked = booster(window, p, "LockSprite")->isVisible();
        bool greyed = booster(window, p, "DisableSprite")->isVisible();
        EXPECT_EQ(window->getToolButton(p)->isTouchEnabled(), !locked && !greyed) << p;
        // The lock is asked first, so a booster showing both sprites counts as locked.
        states += locked ? 'L' : greyed ? 'G' : 'U';
    }
    // The price tags are lifted to the panel with every other text, in booster order.
    for (engine::Node* node : window->getContentNode()->getChildren()) {
        if (node->getName() == "CostText") {
            prices +=
                (prices.empty() ? "" : ",") + dynamic_cast<engine::ui::Text*>(node)->getString();
        }
    }
    EXPECT_EQ(states, GetParam().states);
    EXPECT_EQ(prices, GetParam().prices);
    // A greyed or locked booster cannot be selected.
    for (int p = 0; p < GameStartShow::BOOSTER_COUNT; ++p) {
        tapBooster(window, p);
    }
    for (int p = 0; p < GameStartShow::BOOSTER_COUNT; ++p) {
        // The states string is indexed by position, so a case needs one letter for each booster.
        EXPECT_EQ(selected()[p], GetParam().states[p] == 'U') << p;
    }
}

// Levels 3, 12 and 16 are exactly those at which a booster unlocks, so the cases also pin that
// reaching the level is enough. Level 28 swaps the kind of limit: position 0 turns grey and
// position 1 becomes usable.
INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterStateTest,
    ::testing::Values(BoosterCase{"Level1AllLocked", 1, "LLL", "Lv. 3,Lv. 16,Lv. 12"},
                      BoosterCase{"Level3MovesBooster", 3, "ULL", "600,Lv. 16,Lv. 12"},
                      BoosterCase{"Level12MovesLevel", 12, "ULU", "600,Lv. 16,1000"},
                      BoosterCase{"Level16MovesLevelGreysTime", 16, "UGU", "600,600,1000"},
                      BoosterCase{"Level28TimedLevelGreysMoves", 28, "GUU", "600,600,1000"}),
    [](const auto& test) { return std::string(test.param.name); });

// Selecting only raises getSelectedCost. The charge comes at the end of the closing: 2000 - (600 +
// 1000) leaves 400 coins, and one of the 5 energy is gone.
TEST_F(GameStartShowTest, CoinsAreSpentWhenTheLevelStartsNotWhenSelecting) {
    setWallet(2000, 0, 5);
    GameStartShow* window = openAt(16);
    tapBooster(window, 0);
    tapBooster(window, 2);
    EXPECT_EQ(window->getSelectedCost(), 1600);
    EXPECT_EQ(coins(), 2000);
    tapButton(window, "PlayButton");
    tapButton(window, "PlayButton"); // a double tap starts once
    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(power(), 5); // nothing spent until the level really starts
    finishClosing();
    EXPECT_EQ(m_started.calls, 1);
    EXPECT_EQ(coins(), 400);
    EXPECT_EQ(power(), 4);
    // The picks stay set after the window has gone; only the two tapped boosters are among them.
    EXPECT_TRUE(selected()[0] && !selected()[1] && selected()[2]);
    EXPECT_FALSE(isShowing(window));
}

TEST_F(GameStartShowTest, DeselectingLowersTheCostAndNoBoosterSpendsNothing) {
    setWallet(2000, 0, 5);
    // Set before opening, because the window has to clear them: otherwise three boosters would
    // count as picked without a tap.
    DataManager::getInstance()->coinToolSelected = {true, true, true}; // an earlier level's
    GameStartShow* window = openAt(16);
    EXPECT_EQ(selected(), (std::array<bool, 3>{false, false, false}));
    tapBooster(window, 2);
    // The second tap on the same booster takes its 1000 off again, so the cost returns to 0.
    tapBooster(window, 2);
    EXPECT_EQ(window->getSelectedCost(), 0);
    tapButton(window, "PlayButton");
    finishClosing();
    EXPECT_EQ(m_started.calls, 1);
    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(selected(), (std::array<bool, 3>{false, false, false}));
}

// The first pick costs 600 of 1200 coins and opens no shop. The second would raise the cost to
// 1600, so the shop opens and the start window is dropped at once, without a closing to wait for
// and without either callback.
TEST_F(GameStartShowTest, SecondBoosterBeyondTheCoinsOpensTheCoinShopAndDropsTheWindow) {
    setWallet(1200, 0, 5);
    GameStartShow* window = openAt(16);
    // The window is asked about after it has been dropped, so the test keeps it first.
    keep(window);
    tapBooster(window, 0);
    EXPECT_TRUE(m_shops.empty());
    tapBooster(window, 2); // 600 + 1000 > 1200
    EXPECT_EQ(m_shops, std::vector<int>{ShopLinks::COIN_SHOP});
    EXPECT_FALSE(isShowing(window));
    EXPECT_FALSE(TQWindowsManager::getInstance()->hasWindowsShowed());
    // One step more, so that work put off by the drop would show in the checks below.
    step();
    EXPECT_EQ(coins(), 1200);
    EXPECT_EQ(m_started.calls + m_closed.calls, 0);
}

// With energy at 0 the play tap leaves the start window up and opens the energy window. The
// selected booster's 600 coins stay in the wallet.
TEST_F(GameStartShowTest, WithoutEnergyNothingIsSpentAndTheEnergyWindowOpens) {
    setWallet(2000, 0, 0);
    GameStartShow* window = openAt(16);
    tapBooster(window, 0);
    tapButton(window, "PlayButton");
    // Gives a closing begun by mistake the time to finish and charge, which the checks would then
    // reveal.
    finishClosing();
    EXPECT_EQ(m_energyWindows, 1);
    EXPECT_EQ(m_started.calls, 0);
    EXPECT_EQ(coins(), 2000);
    EXPECT_TRUE(isShowing(window));
}

// Energy is taken together with the start, at the end of the closing. Removing the window between
// the tap and that moment must cancel both, so 3 stays 3.
TEST_F(GameStartShowTest, EnergyIsNotSpentWhenTheWindowIsDroppedBeforeTheLevelStarts) {
    setWallet(0, 0, 3);
    GameStartShow* window = openAt(5);
    keep(window);
    tapButton(window, "PlayButton");
    TQWindowsManager::getInstance()->cleanWindow(window); // e.g. the scene is left meanwhile
    finishClosing();
    EXPECT_EQ(power(), 3);
    EXPECT_EQ(m_started.calls, 0);
}

TEST_F(GameStartShowTest, CloseButtonRunsTheCloseCallBackAfterClosingAndSpendsNothing) {
    setWallet(2000, 0, 5);
    GameStartShow* window = openAt(16);
    tapBooster(window, 0);
    tapButton(window, "CloseButton");
    // Still 0 right after the tap: the callback waits until the window has closed.
    EXPECT_EQ(m_closed.calls, 0);
    finishClosing();
    EXPECT_EQ(m_closed.calls, 1);
    EXPECT_EQ(m_started.calls, 0);
    EXPECT_EQ(coins(), 2000);
    EXPECT_EQ(power(), 5);
}

// Opening gives the price of one use for each unlocked booster not yet presented. Tool numbers are
// not positions: the boosters at positions 0 and 2 are tools 1 and 5.
TEST_F(GameStartShowTest, FirstPresentationGivesOneBoosterOfCoinsOnceAndItsTutorial) {
    setWallet(0, 0, 5);
    GameStartShow* window = openAt(12, false);
    // Tools 1 (moves, level 3) and 5 (boost, level 12) are unlocked; tool 0 is not.
    EXPECT_EQ(coins(), 600 + 1000);
    EXPECT_TRUE(DataManager::getInstance()->getToolInfo(1)->isNewShowed());
    EXPECT_TRUE(DataManager::getInstance()->getToolInfo(5)->isNewShowed());
    EXPECT_FALSE(DataManager::getInstance()->getToolInfo(0)->isNewShowed());
    // The tutorial of the last presented booster, with its tip stacked on the start window.
    EXPECT_TRUE(window->isHelpMaskShown());
    stepSeconds(0.8f);
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 2);
    // The start window must take touches beneath the tip, or the tap on the booster would not
    // reach it.
    EXPECT_TRUE(window->isWindowTouchable());
    // Touching the booster closes the tutorial and selects it.
    tapBooster(window, 2);
    EXPECT_FALSE(window->isHelpMaskShown());
    EXPECT_TRUE(selected()[2]);
    finishClosing();
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 1);

    // The next opening presents nothing again.
    tapButton(window, "CloseButton");
    finishClosing();
    // Opened without openAt, which would write the presented flags itself and hide whether the
    // first opening had kept them.
    GameStartShow* again = GameStartShow::create();
    open(again);
    EXPECT_EQ(coins(), 1600);
    EXPECT_FALSE(again->isHelpMaskShown());
}

TEST_F(GameStartShowTest, TheBackKeyOnTheBoosterTutorialTakesItsMaskDownWithTheTip) {
    setWallet(0, 0, 5);
    GameStartShow* window = openAt(12, false);
    stepSeconds(0.8f);
    // Asserted before the back key: with a single window open, closeWindow would close the start
    // window instead of a tip.
    ASSERT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 2);
    TQWindowsManager::getInstance()->closeWindow(); // the back key: the top window, the tip
    finishClosing();
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 1) << "the start window stays";
    EXPECT_FALSE(window->isHelpMaskShown());
    // The boosters answer again: one tap selects.
    tapBooster(window, 2);
    EXPECT_TRUE(selected()[2]);
}

// Sets the progress by hand, since openAt fills only the levels before the one it opens. Here
// level 28 has its own result of two stars, so the second star shows and the third does not.
TEST_F(GameStartShowTest, ShowsTheLevelItsStarsAndItsLimit) {
    setWallet(0, 0, 5);
    loadLevel(28);
    setProgress(30, std::vector<int>(29, 2), std::vector<int>(29, 5000));
    GameStartShow* window = GameStartShow::create();
    open(window);
    EXPECT_TRUE(child(window, "StarSprite_2")->isVisible());
    EXPECT_FALSE(child(window, "StarSprite_3")->isVisible());
    auto* target = dynamic_cast<engine::ui::Text*>(child(window, "TargetText"));
    ASSERT_NE(target, nullptr);
    // Compared with the looked-up string, so the check does not depend on the wording.
    EXPECT_EQ(target->getString(), TQLangManager::getInstance()->getLocalString("target_time"));
    engine::Node* title = child(window, "TitleText");
    ASSERT_NE(dynamic_cast<CircleText*>(title), nullptr);
    EXPECT_EQ(dynamic_cast<CircleText*>(title)->getString(), "LEVEL  28");
}

} // namespace
