// The energy, tool and coin windows: what each offers and charges, where a player short of
// gems is sent, and that what was bought is still there after a restart.
#include "tests/shop/ShopFixture.h"

#include "Classes/TQLangManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/progress/CoinBuy.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyBuy.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/ToolBuy.h"

#include <gtest/gtest.h>

namespace {

// Searches the window's content by name and returns null when nothing matches; the helpers below
// turn that null into a readable result.
engine::Node* part(TQWindow* window, const std::string& name) {
    return UIUtils::seekNodeByName(window->getContentNode(), name);
}

std::string textOf(TQWindow* window, const std::string& name) {
    auto* text = dynamic_cast<engine::ui::Text*>(part(window, name));
    return text ? text->getString() : "<none>";
}

// A missing part counts as not shown.
bool shown(TQWindow* window, const std::string& name) {
    engine::Node* node = part(window, name);
    return node && node->isVisible();
}

int power() {
    return EnergyManager::getInstance()->getPower();
}

int toolCount(int tool) {
    return DataManager::getInstance()->getToolHoldCount(tool);
}

// The energy held and the offers expected for it. `refillPrice` is compared only when the refill
// is offered, so it is empty in the other cases.
struct EnergyCase {
    const char* name;
    int power;
    bool refill, onePoint, bigClose;
    const char* refillPrice;
    const char* heart;
};

class EnergyOfferTest : public ShopFixture, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(EnergyOfferTest, OffersFollowTheMissingPoints) {
    const EnergyCase& c = GetParam();
    setWallet(0, 0, c.power);
    m_clock->advance(20); // 20 s into the interval: 520 s to the next point
    EnergyBuy* window = EnergyBuy::create();
    ASSERT_NE(window, nullptr);
    open(window);
    EXPECT_EQ(shown(window, "BuyBgSprite_1"), c.refill);
    EXPECT_EQ(shown(window, "CostText_1"), c.refill);
    EXPECT_EQ(shown(window, "BuyBgSprite_2"), c.onePoint);
    EXPECT_EQ(shown(window, "CloseBigButton"), c.bigClose);
    EXPECT_EQ(textOf(window, "HeartText"), c.heart);
    if (c.refill) {
        EXPECT_EQ(textOf(window, "CostText_1"), c.refillPrice);
    }
    if (c.onePoint) {
        EXPECT_EQ(textOf(window, "CostText_2"), "100");
    }
}

// A refill costs 60 gems for each missing point: 3 of 8 lacks five, 300; 0 of 8 lacks eight, 480.
// With one point missing, the single point for 100 is the sole offer, and at full energy the large
// close button appears instead.
INSTANTIATE_TEST_SUITE_P(
    Energy, EnergyOfferTest,
    ::testing::Values(EnergyCase{"ThreeOfEight", 3, true, true, false, "300", "+1 in 08:40"},
                      EnergyCase{"SevenOfEight", 7, false, true, false, "", "+1 in 08:40"},
                      EnergyCase{"Empty", 0, true, true, false, "480", "+1 in 08:40"},
                      EnergyCase{"Full", 8, false, false, true, "", "FULL"}),
    [](const ::testing::TestParamInfo<EnergyCase>& param) {
        return std::string(param.param.name);
    });

using BuyWindowsTest = ShopFixture;

TEST_F(BuyWindowsTest, EnergyCountDownRunsAndTheRefillPriceFollowsARecoveredPoint) {
    setWallet(0, 0, 3);
    EnergyBuy* window = EnergyBuy::create();
    open(window); // about 1 s in
    EXPECT_EQ(textOf(window, "HeartText"), "+1 in 09:00");
    // One interval of 540 seconds plus 1: a point comes back and 539 seconds remain, 08:59. Four
    // points are then missing, so the refill price falls from 300 to 4 * 60 = 240.
    m_clock->advance(541);
    stepSeconds(0.25f);
    EXPECT_EQ(textOf(window, "HeartText"), "+1 in 08:59");
    EXPECT_EQ(power(), 4);
    EXPECT_EQ(textOf(window, "CostText_1"), "240");
}

TEST_F(BuyWindowsTest, EnergyCountDownNeverShowsMoreThanAnIntervalWhenTheClockIsSetBack) {
    // One step back shorter than an interval and one of a whole day. Added to the count-down
    // unchecked, 30 seconds would already show 09:30.
    for (int back : {30, 86400}) {
        SCOPED_TRACE(back);
        setWallet(0, 0, 3);
        m_clock->advance(-back);
        EnergyBuy* window = EnergyBuy::create();
        open(window);
        EXPECT_EQ(textOf(window, "HeartText"), "+1 in 09:00");
        window->closeWindow();
        stepSeconds(1);
        // Puts the clock back where it was, so the next round starts from the same time.
        m_clock->advance(back);
    }
}

TEST_F(BuyWindowsTest, EnergyBoughtWithGemsStaysOpenAndSurvivesARestart) {
    setWallet(0, 400, 3);
    EnergyBuy* window = EnergyBuy::create();
    open(window);
    // Both offers contain a button named BuyButton, so the search starts inside the wanted offer's
    // own background.
    tapNode(UIUtils::seekNodeByName(part(window, "BuyBgSprite_2"), "BuyButton"));
    EXPECT_EQ(power(), 4);
    EXPECT_EQ(gems(), 300);
    stepSeconds(0.25f);
    EXPECT_EQ(textOf(window, "CostText_1"), "240");
    // The refill is priced on the four points still missing: 300 - 240 leaves 60 gems.
    tapNode(UIUtils::seekNodeByName(part(window, "BuyBgSprite_1"), "BuyButton"));
    EXPECT_EQ(power(), 8);
    EXPECT_EQ(gems(), 60);
    stepSeconds(0.25f);
    EXPECT_EQ(textOf(window, "HeartText"), "FULL");
    EXPECT_TRUE(shown(window, "CloseBigButton"));
    EXPECT_EQ(windowCount(), 1);
    // The values read after this have to come from saved data.
    restart();
    EXPECT_EQ(power(), 8);
    EXPECT_EQ(gems(), 60);
}

TEST_F(BuyWindowsTest, EnergyShortOfGemsGoesToTheGemPage) {
    // One gem short of the price of 100, the closest a purchase can come and still be refused.
    setWallet(0, 99, 3);
    EnergyBuy* window = EnergyBuy::create();
    open(window);
    tapNode(UIUtils::seekNodeByName(part(window, "BuyBgSprite_2"), "BuyButton"));
    EXPECT_EQ(windowCount(), 0) << "the window goes at once";
    // The window is gone already at the tap, but the shop scene needs a step before it is the
    // running one.
    step();
    ASSERT_NE(runningShop(), nullptr);
    EXPECT_EQ(runningShop()->getPage(), CoinBuyScene::GEM_PAGE);
    EXPECT_EQ(power(), 3);
    EXPECT_EQ(gems(), 99);
}

TEST_F(BuyWindowsTest, ToolWindowShowsTheToolItsTextAndPrice) {
    ToolBuy* window = ToolBuy::create(4);
    ASSERT_NE(window, nullptr);
    open(window);
    auto* icon = UIUtils::seekNodeByName<engine::Sprite>(window, "ToolSprite");
    ASSERT_TRUE(icon && icon->getTexture());
    EXPECT_NE(icon->getTexture()->getPath().find("image/tool_icon_4.png"), std::string::npos);
    for (const char* hidden : {"UnlockText", "DisableSprite", "SelectedSprite", "NumText",
                               "NumBgSprite", "LockSprite"}) {
        engine::Node* node = UIUtils::seekNodeByName(window, hidden);
        EXPECT_TRUE(node && !node->isVisible()) << hidden;
    }
    EXPECT_EQ(textOf(window, "DesText"),
              TQLangManager::getInstance()->getLocalString("tool_des_4"));
    // Written on the window's cream card: it needs a dark colour (white read pale).
    auto* description = UIUtils::seekNodeByName<engine::ui::Text>(window, "DesText");
    const engine::Color4B& colour = description->getTextColor();
    // The three channels together must stay below 480, an average of 160 each; white would give
    // 765.
    EXPECT_LT(colour.r + colour.g + colour.b, 3 * 160);
    auto* buy = dynamic_cast<engine::ui::Button*>(part(window, "BuyButton"));
    EXPECT_EQ(buy->getTitleText(), "   400");
    // There is no window for tool 6, and create() says so by returning null.
    EXPECT_EQ(ToolBuy::create(6), nullptr);
}

TEST_F(BuyWindowsTest, ToolShortOfGemsGoesToTheGemPage) {
    // One gem below the tool's price of 400.
    setWallet(0, 399, 8);
    const int before = toolCount(4);
    ToolBuy* window = ToolBuy::create(4);
    open(window);
    tapButton(window, "BuyButton");
    EXPECT_EQ(windowCount(), 0);
    step();
    ASSERT_NE(runningShop(), nullptr);
    EXPECT_EQ(runningShop()->getPage(), CoinBuyScene::GEM_PAGE);
    EXPECT_EQ(gems(), 399);
    EXPECT_EQ(toolCount(4), before);
}

TEST_F(BuyWindowsTest, ToolBoughtOnceClosesTheWindowAndSurvivesARestart) {
    // Enough for two tools on purpose: if the second tap counted, the gems would drop to 0 and the
    // count would rise by two.
    setWallet(0, 800, 8);
    const int before = toolCount(4);
    ToolBuy* window = ToolBuy::create(4);
    open(window);
    tapButton(window, "BuyButton");
    tapButton(window, "BuyButton"); // a second tap while it closes
    EXPECT_EQ(gems(), 400);
    EXPECT_EQ(toolCount(4), before + 1);
    finishClosing();
    EXPECT_EQ(windowCount(), 0);
    restart();
    EXPECT_EQ(gems(), 400);
    EXPECT_EQ(toolCount(4), before + 1);
}

TEST_F(BuyWindowsTest, CoinWindowSellsTheShopsCoinPacks) {
    setWallet(0, 150, 8);
    CoinBuy* window = CoinBuy::create();
    ASSERT_NE(window, nullptr);
    open(window);
    auto* first = dynamic_cast<engine::ui::Button*>(part(window, "Buy1Button"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTitleText(), "   100");
    EXPECT_EQ(textOf(window, "AmountText"), "\u00d71200");
    tapButton(window, "Buy4Button"); // 1400 gems
    // Time for the coin window to give way to the message, which is a window itself and so keeps
    // the count at 1.
    stepSeconds(0.6f);
    EXPECT_EQ(shownMessage(), "GEM Not Enough!") << "the message takes the window's place";
    EXPECT_EQ(windowCount(), 1);
    EXPECT_EQ(gems(), 150);
    EXPECT_EQ(coins(), 0);

    // Clears the message away first, so the second purchase starts with no window open.
    TQWindowsManager::getInstance()->closeAllWindows();
    stepSeconds(0.5f);
    CoinBuy* again = CoinBuy::create();
    open(again);
    tapButton(again, "Buy1Button");
    EXPECT_EQ(gems(), 50);
    EXPECT_EQ(coins(), 1200);
    stepSeconds(0.6f);
    EXPECT_EQ(shownMessage(), "Buy Succeed!");
}

} // namespace
