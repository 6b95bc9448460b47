/*
 * Checks the offer to go on after a failed level, from opening it to a purchase, a refusal or the
 * end of its count-down. A test opens the window with a chosen level and number of gems, then
 * moves time on by hand and taps buttons by name. What happened is read from the wallet, the
 * callback counters, the logged events and the list of opened shops. The times given to
 * stepSeconds add up within a test, so changing one shifts every later check.
 */
#include "Classes/TQFailContinueWindow.h"
#include "Classes/TQLangManager.h"
#include "Classes/TQWindowsManager.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/progress/CoinManager.h"
#include "game/screens/GameEndBuy.h"
#include "game/screens/ShopLinks.h"
#include "tests/screens/WindowFixture.h"

#include <algorithm>

namespace {

class ContinueOfferTest : public WindowFixture {
protected:
    // Hands back the window with its callbacks set and the opening delay already used up, so the
    // tests count their seconds from the start of the opening animation.
    GameEndBuy* openOffer(int level, int gems) {
        loadLevel(level);
        setWallet(0, gems, 0);
        GameEndBuy* window = GameEndBuy::create();
        window->m_giveUpCallback = m_giveUp.callback();
        window->m_continueCallback = m_continue.callback();
        keep(window);
        window->showWindow();
        // Until the opening animation starts.
        stepSeconds(TQWindowsManager::OPEN_DELAY);
        return window;
    }
    static int gems() { return CoinManager::getInstance()->getCurrentGem(); }
    // Matches the whole text, so the event must name the right level too.
    int count(const std::string& event) const {
        return static_cast<int>(std::count(m_events.begin(), m_events.end(), event));
    }
    std::string countText(GameEndBuy* window) {
        return dynamic_cast<engine::ui::Text*>(child(window, "CountText"))->getString();
    }

    CallCounter m_giveUp, m_continue;
};

TEST_F(ContinueOfferTest, ExactlyThePriceContinuesOnceAndLeavesNothing) {
    GameEndBuy* window = openOffer(1, 225);
    stepSeconds(0.7f);
    tapButton(window, "ContinueButton");
    // The second tap arrives before the window has closed and must neither continue nor be logged
    // again.
    tapButton(window, "ContinueButton");
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(m_continue.calls, 1); // at once, not after closing
    finishClosing();
    // Longer than the eleven seconds of the count-down, so one still running after the sale would
    // show up as a give-up.
    stepSeconds(12);
    EXPECT_EQ(m_continue.calls, 1);
    EXPECT_EQ(m_giveUp.calls, 0);
    EXPECT_EQ(count("GameEndBuy Continue=Level_1"), 1);
    EXPECT_EQ(count("GameEndBuy Cancel=Level_1"), 0);
    EXPECT_FALSE(isShowing(window));
}

TEST_F(ContinueOfferTest, OneGemShortOpensTheGemShopTakesNothingAndStopsTheCountDown) {
    GameEndBuy* window = openOffer(1, 224);
    stepSeconds(2.7f);
    EXPECT_EQ(countText(window), "8");
    tapButton(window, "ContinueButton");
    EXPECT_EQ(m_shops, std::vector<int>{ShopLinks::GEM_SHOP});
    EXPECT_EQ(gems(), 224);
    // Enough to run the count-down out if it had only been slowed or restarted; the text must
    // still say 8.
    stepSeconds(20);
    EXPECT_EQ(countText(window), "8");
    EXPECT_TRUE(isShowing(window));
    EXPECT_EQ(m_giveUp.calls + m_continue.calls, 0);
    // Back from the shop with gems bought: the offer is still open and sells.
    CoinManager::getInstance()->changeGemAmount(500, -1);
    tapButton(window, "ContinueButton");
    // 224 + 500 - 225 = 499: the price is taken once, and only now.
    EXPECT_EQ(gems(), 499);
    EXPECT_EQ(m_continue.calls, 1);
}

TEST_F(ContinueOfferTest, CountDownLapsesOnceElevenSecondsAfterTheOpeningStarted) {
    GameEndBuy* window = openOffer(1, 1000);
    EXPECT_EQ(countText(window), "10");
    // The checks lie shortly before or after a full second, not on it, so that small differences
    // in the frame steps cannot tip them.
    stepSeconds(1.02f);
    EXPECT_EQ(countText(window), "9");
    stepSeconds(8.85f); // 9.87 s
    EXPECT_EQ(countText(window), "1");
    stepSeconds(0.25f); // 10.12 s
    EXPECT_EQ(countText(window), "0");
    // The 0 stays on screen for about a second; the offer lapses after that, not when the 0
    // appears.
    stepSeconds(0.75f); // 10.87 s: still open
    EXPECT_EQ(count("GameEndBuy Cancel=Level_1"), 0);
    stepSeconds(0.25f); // 11.12 s: lapsed
    EXPECT_EQ(count("GameEndBuy Cancel=Level_1"), 1);
    finishClosing();
    stepSeconds(5);
    EXPECT_EQ(m_giveUp.calls, 1);
    EXPECT_EQ(count("GameEndBuy Cancel=Level_1"), 1);
    EXPECT_EQ(gems(), 1000);
    EXPECT_FALSE(isShowing(window));
}

TEST_F(ContinueOfferTest, GiveUpRunsAfterClosingAndTakesNothing) {
    GameEndBuy* window = openOffer(1, 1000);
    stepSeconds(0.7f);
    tapButton(window, "CloseButton");
    // Unlike continuing, which is reported at once, giving up is reported only after the window
    // has closed.
    EXPECT_EQ(m_giveUp.calls, 0);
    finishClosing();
    EXPECT_EQ(m_giveUp.calls, 1);
    EXPECT_EQ(gems(), 1000);
    EXPECT_EQ(count("GameEndBuy Cancel=Level_1"), 1);
}

TEST_F(ContinueOfferTest, APurchaseAnsweredAfterTheOfferClosedOnlyCreditsTheGems) {
    GameEndBuy* window = openOffer(1, 100);
    stepSeconds(0.7f);
    tapButton(window, "ContinueButton"); // to the shop
    tapButton(window, "CloseButton");    // then gives up
    finishClosing();
    CoinManager::getInstance()->changeGemAmount(500, -1); // the store answers late
    stepSeconds(2);
    // 100 + 500 = 600: now enough for the price of 225, but with the offer gone nothing may be
    // spent.
    EXPECT_EQ(gems(), 600);
    EXPECT_EQ(m_continue.calls, 0);
    EXPECT_EQ(m_giveUp.calls, 1);
}

struct LimitCase {
    const char* name;
    int level;
    const char* picture;
    const char* titleKey;
};

class ContinueLimitTest : public ContinueOfferTest,
                          public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ContinueLimitTest, PictureAndTitleFollowTheLimit) {
    // No gems are needed here: the picture, title and price do not depend on being able to pay.
    GameEndBuy* window = openOffer(GetParam().level, 0);
    auto* tool = dynamic_cast<engine::Sprite*>(child(window, "ToolSprite"));
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->getTexture(), nullptr);
    // The texture's path may have a directory before the name, hence a search and not an exact
    // comparison.
    EXPECT_NE(tool->getTexture()->getPath().find(GetParam().picture), std::string::npos);
    auto* title = dynamic_cast<engine::ui::Text*>(child(window, "TitleText"));
    EXPECT_EQ(title->getString(),
              TQLangManager::getInstance()->getLocalString(GetParam().titleKey));
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(child(window, "CostText"))->getString(), "225");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ContinueLimitTest,
    ::testing::Values(LimitCase{"Moves", 1, "image/tool_icon_1.png", "game_end_step_title"},
                      LimitCase{"Time", 6, "image/tool_icon_0.png", "game_end_time_title"}),
    [](const auto& test) { return std::string(test.param.name); });

// The maker library's generic offer: its count-down ends in the finish hook, once.
class RecordingFailWindow : public TQFailContinueWindow {
public:
    static RecordingFailWindow* create() {
        auto* window = new RecordingFailWindow();
        // A window that fails to initialise is not yet autoreleased and has to be deleted by hand.
        if (!window->init()) {
            delete window;
            return nullptr;
        }
        window->autorelease();
        return window;
    }
    // Both hooks only note the sender and leave out the base class's handling, so tapping continue
    // does not end the count-down here.
    void continueGameItemClick(engine::Ref* sender) override { continues.push_back(sender); }
    void finishGameItemClick(engine::Ref* sender) override { finishes.push_back(sender); }
    std::vector<engine::Ref*> continues, finishes;
};

TEST_F(ContinueOfferTest, GenericOfferFinishesOnceWhenItsCountDownRunsOut) {
    RecordingFailWindow* window = RecordingFailWindow::create();
    ASSERT_NE(window, nullptr);
    open(window);
    tapButton(window, "ContinueButton");
    EXPECT_EQ(window->continues.size(), 1u);
    stepSeconds(9.5f);
    EXPECT_TRUE(window->finishes.empty());
    stepSeconds(2);
    ASSERT_EQ(window->finishes.size(), 1u);
    // The count-down passes no sender to the hook.
    EXPECT_EQ(window->finishes[0], nullptr);
    // A timer still running would call the hook again or take the count below 0.
    stepSeconds(5);
    EXPECT_EQ(window->finishes.size(), 1u);
    EXPECT_EQ(window->getCountdown(), 0);
}

} // namespace
