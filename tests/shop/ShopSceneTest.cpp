// The shop as a player meets it: its pages, prices and rewards, coin packs bought with gems,
// gem packs answered by the store (also after the shop has closed), and gems kept across a
// restart.
#include "tests/shop/ShopFixture.h"

#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/CoinManager.h"
#include "game/screens/ShopLinks.h"

#include <gtest/gtest.h>

namespace {

using ShopSceneTest = ShopFixture;

// What a player sees of one shop row, copied out as plain values so that it stays valid after the
// page is rebuilt.
struct Row {
    std::string title;
    std::string icon;
    std::string amount;
    engine::Vec2 position;
};

// The rows of the page on show, top first.
std::vector<Row> rows(CoinBuyScene* shop) {
    std::vector<Row> out;
    engine::Node* inner = shop->getScrollView()->getInnerContainer();
    // The amount labels are direct children of the container, beside the rows and not inside them.
    // They are gathered separately and paired by order at the end: the first label goes with the
    // first row that has a button.
    std::vector<std::string> amounts;
    for (engine::Node* child : inner->getChildren()) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(child)) {
            amounts.push_back(text->getString());
            continue;
        }
        auto* button = UIUtils::seekNodeByName<engine::ui::Button>(child, "BuyButton");
        auto* icon = UIUtils::seekNodeByName<engine::Sprite>(child, "IconSprite");
        if (!button) {
            continue;
        }
        Row row;
        row.title = button->getTitleText();
        // A missing icon or texture gives an empty path, so the test fails on a comparison and
        // does not crash.
        row.icon = icon && icon->getTexture() ? icon->getTexture()->getPath() : "";
        row.position = child->getPosition();
        out.push_back(row);
    }
    // Stops at the shorter list; a row without a label keeps an empty amount, which the tests then
    // report.
    for (std::size_t i = 0; i < out.size() && i < amounts.size(); ++i) {
        out[i].amount = amounts[i];
    }
    return out;
}

// The size check must come first: the sizes are unsigned, so subtracting a longer ending would
// wrap round to a huge position. Pictures are compared by their ending because the path in front
// depends on where the assets lie.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string titlePicture(CoinBuyScene* shop) {
    auto* title = UIUtils::seekNodeByName<engine::Sprite>(shop->getBasePanel(), "TitleSprite");
    return title && title->getTexture() ? title->getTexture()->getPath() : "";
}

TEST_F(ShopSceneTest, GemPageShowsEachPackWithItsPriceIconAndAmount) {
    CoinBuyScene* shop = openShop(CoinBuyScene::GEM_PAGE);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(endsWith(titlePicture(shop), "shop/title_shop_left.png"));
    const std::vector<Row> shown = rows(shop);
    ASSERT_EQ(shown.size(), 4u);
    const char* titles[] = {"$ 1.99", "$ 4.99", "$ 9.99", "$ 39.99"};
    const char* amounts[] = {"\u00d7300", "\u00d7800", "\u00d72000", "\u00d710000"};
    const float innerHeight = shop->getScrollView()->getInnerContainerSize().height;
    EXPECT_GE(innerHeight, 4 * 180.0f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].title, titles[i]);
        EXPECT_TRUE(endsWith(shown[i].icon, "shop/icon_gem_" + std::to_string(i + 1) + ".png"))
            << shown[i].icon;
        EXPECT_EQ(shown[i].amount, amounts[i]);
        EXPECT_FLOAT_EQ(shown[i].position.x, 360);
        // Heights count up from the bottom, so later rows have smaller values: row 0 sits 110
        // below the top of the container and row 3 sits 590 below it, as 160 * 3 + 110.
        EXPECT_FLOAT_EQ(shown[i].position.y, innerHeight - 160 * i - 110);
    }
}

TEST_F(ShopSceneTest, CoinPageShowsGemPricesAndTheTabsSwitchPages) {
    CoinBuyScene* shop = openShop(CoinBuyScene::COIN_PAGE);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getPage(), CoinBuyScene::COIN_PAGE);
    EXPECT_TRUE(endsWith(titlePicture(shop), "shop/title_shop_right.png"));
    std::vector<Row> shown = rows(shop);
    ASSERT_EQ(shown.size(), 4u);
    // The leading spaces are part of the button's title and must match too.
    EXPECT_EQ(shown[3].title, "   1400");
    EXPECT_EQ(shown[3].amount, "\u00d724500");
    EXPECT_TRUE(endsWith(shown[3].icon, "shop/coins_4.png"));
    EXPECT_TRUE(endsWith(shown[0].icon, "shop/coins_1.png"));

    // Switching tabs keeps the same shop object and changes its rows, so the pointer stays good
    // while rows() has to be read again.
    tapNode(UIUtils::seekNodeByName(shop->getBasePanel(), "GemButton"));
    EXPECT_EQ(shop->getPage(), CoinBuyScene::GEM_PAGE);
    EXPECT_EQ(rows(shop)[1].title, "$ 4.99");
    tapNode(UIUtils::seekNodeByName(shop->getBasePanel(), "CoinButton"));
    EXPECT_EQ(shop->getPage(), CoinBuyScene::COIN_PAGE);
    EXPECT_EQ(rows(shop).size(), 4u) << "the page is rebuilt, not appended to";
}

TEST_F(ShopSceneTest, CoinPackSellsForGemsOrSaysGemsAreShort) {
    // 150 gems lie between the two prices used, 100 and 1400, so one wallet covers both the
    // refusal and the sale.
    setWallet(10, 150, 8);
    CoinBuyScene* shop = openShop(CoinBuyScene::COIN_PAGE);
    ASSERT_NE(shop, nullptr);
    tapRow(shop, 3); // 24500 coins for 1400 gems
    stepSeconds(0.6f);
    EXPECT_EQ(shownMessage(), "GEM Not Enough!");
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(gems(), 150);
    // A refused sale reports no event, which also lets the later check expect the sale's event
    // alone.
    EXPECT_TRUE(m_events.empty());

    // The first message has to be gone before the next tap, so that shownMessage can only read the
    // answer to the second one.
    TQWindowsManager::getInstance()->closeAllWindows();
    stepSeconds(0.5f);
    tapRow(shop, 0); // 1200 coins for 100 gems
    stepSeconds(0.6f);
    EXPECT_EQ(shownMessage(), "Buy Succeed!");
    // 10 coins and the pack's 1200 make 1210, and 150 gems less the price of 100 leave 50.
    EXPECT_EQ(coins(), 1210);
    EXPECT_EQ(gems(), 50);
    EXPECT_EQ(m_events, std::vector<std::string>{"Shop BuyCoins=1200"});
}

TEST_F(ShopSceneTest, BoughtGemPackCreditsByItsAliasAndShowsTheGems) {
    setWallet(0, 5, 8);
    CoinBuyScene* shop = openShop(CoinBuyScene::GEM_PAGE);
    ASSERT_NE(shop, nullptr);
    tapRow(shop, 1);
    EXPECT_TRUE(logContains("******* TQIAPManager purchaseProduct *******"));
    answerSuccess("gem800");
    // The gems are there as soon as the answer returns, 5 + 800, with no frame stepped; only the
    // message window needs time to appear.
    EXPECT_EQ(gems(), 805);
    stepSeconds(0.6f);
    EXPECT_EQ(shownMessage(), "Purchase Succeed!");
    EXPECT_EQ(m_events, std::vector<std::string>{"IAP succeed=gem800"});
    auto* text = UIUtils::seekNodeByName<engine::ui::Text>(shop->getBasePanel(), "GemText");
    EXPECT_EQ(text->getString(), "805");
    // answerSuccess marks the product as purchased, so a count of 0 shows that the shop consumed
    // it while crediting. A count left standing would mean the purchase was still unspent.
    EXPECT_EQ(TQPayment::Loader::globalManager->getProduct("gem800")->getPurchaseCount(), 0)
        << "a credited purchase is used up";
}

TEST_F(ShopSceneTest, FailedPurchaseCreditsNothingAndSaysSo) {
    setWallet(0, 5, 8);
    ASSERT_NE(openShop(CoinBuyScene::GEM_PAGE), nullptr);
    answerFailure();
    stepSeconds(0.6f);
    EXPECT_EQ(gems(), 5);
    EXPECT_EQ(shownMessage(), "Purchase Failed!");
    // A failure names no product, so the event's value is empty.
    EXPECT_EQ(m_events, std::vector<std::string>{"IAP failed="});
}

// The purchase is started in the shop but answered once the scene below runs again. The credit
// must not depend on the shop object: 5 + 2000 gems arrive, while neither the success nor the
// failure opens a window on a scene that did not ask for it.
TEST_F(ShopSceneTest, AnswerAfterTheShopClosedCreditsTheGemsAndShowsNothing) {
    setWallet(0, 5, 8);
    CoinBuyScene* shop = openShop(CoinBuyScene::GEM_PAGE);
    ASSERT_NE(shop, nullptr);
    tapRow(shop, 2);
    tapNode(UIUtils::seekNodeByName(shop->getBasePanel(), "BackButton"));
    step(2);
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene());
    // From here on the shop pointer must not be used, since leaving the shop may have destroyed
    // it.
    ASSERT_EQ(runningShop(), nullptr);
    answerSuccess("gem2000");
    answerFailure();
    step(40);
    EXPECT_EQ(gems(), 2005);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(logContains("[Shop] purchase answered after the shop closed: 2000 gems credited"));
}

// The test saves nothing after the credit, so 10005 can only come back if crediting the pack also
// wrote the wallet to the file.
TEST_F(ShopSceneTest, GemsBoughtSurviveARestart) {
    setWallet(0, 5, 8);
    ASSERT_NE(openShop(CoinBuyScene::GEM_PAGE), nullptr);
    answerSuccess("gem10000");
    restart();
    EXPECT_EQ(gems(), 10005);
}

TEST_F(ShopSceneTest, ProductOutsideTheAliasTableCreditsNothing) {
    setWallet(0, 5, 8);
    ASSERT_NE(openShop(CoinBuyScene::GEM_PAGE), nullptr);
    // A product the catalogue holds under no alias of the shop's table.
    auto* product = new TQPayment::ProductConsumable("gem_pack_unlisted", 1);
    // The product is built by hand because answerSuccess insists on finding its alias in the
    // catalogue. The test owns it and deletes it only after the manager's handler has returned.
    product->onHasBeenPurchased();
    TQIAPManager::getInstance()->onPurchaseSucceed(TQPayment::Loader::globalManager, product);
    delete product;
    stepSeconds(0.6f);
    EXPECT_EQ(gems(), 5);
    EXPECT_EQ(shownMessage(), "Purchase Succeed!");
}

TEST_F(ShopSceneTest, BackKeyClosesTheTopWindowThenLeavesTheShop) {
    // With no gems the tap on a coin pack brings up a message, which is the one window the first
    // back key has to close.
    setWallet(0, 0, 8);
    CoinBuyScene* shop = openShop(CoinBuyScene::COIN_PAGE);
    ASSERT_NE(shop, nullptr);
    tapRow(shop, 0);
    stepSeconds(0.6f);
    ASSERT_EQ(windowCount(), 1);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    // The window is off the count at once, without a frame being stepped. The 20 frames that
    // follow show that the same key press does not also leave the shop; that takes a second press.
    EXPECT_EQ(windowCount(), 0);
    step(20);
    EXPECT_EQ(runningShop(), shop);
    dispatcher->dispatchKeyReleased(engine::KeyCode::KEY_BACK);
    step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene());
}

// Goes in through ShopLinks, the way other screens open the shop, to show that its COIN_SHOP leads
// to the real scene on the coin page.
TEST_F(ShopSceneTest, LevelWindowsReachTheRealShop) {
    ShopLinks::getInstance()->openShop(ShopLinks::COIN_SHOP);
    step();
    ASSERT_NE(runningShop(), nullptr);
    EXPECT_EQ(runningShop()->getPage(), CoinBuyScene::COIN_PAGE);
}

} // namespace
