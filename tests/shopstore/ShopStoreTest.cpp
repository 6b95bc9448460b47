// A gem pack bought in the shop and answered by the desktop host's stand-in store, the way a
// player meets it: each answer the store can give, and what the shop credits and shows.
#include "tests/jni/JvmEnvironment.h"
#include "tests/shop/ShopFixture.h"

#include "game/progress/CoinBuyScene.h"

#include <gtest/gtest.h>

namespace {

struct StoreAnswer {
    const char* name;
    const char* setting; // the stand-in's m3.iab.result
    int gems;            // after the purchase, from 5
    const char* message;
    const char* event;
};

class ShopStoreTest : public ShopFixture, public ::testing::WithParamInterface<StoreAnswer> {
protected:
    void SetUp() override {
        REQUIRE_JVM();
        // The dialog of "ask" has no display here: the purchase is cancelled.
        jni_test::setSystemProperty("java.awt.headless", "true");
        ShopFixture::SetUp();
        deliver(); // the service started
    }
    void TearDown() override {
        if (jni_test::vmRunning()) {
            jni_test::setSystemProperty("m3.iab.result", nullptr);
        }
        ShopFixture::TearDown();
    }
    // Lets the stand-in's thread report, then runs the frames that deliver it.
    void deliver() {
        ASSERT_TRUE(jni_test::drainStoreEvents());
        step();
    }
};

TEST_P(ShopStoreTest, GemPackAnsweredByTheStore) {
    jni_test::setSystemProperty("m3.iab.result", GetParam().setting);
    setWallet(0, 5, 8);
    CoinBuyScene* shop = openShop(CoinBuyScene::GEM_PAGE);
    ASSERT_NE(shop, nullptr);
    tapRow(shop, 1); // gem800
    EXPECT_EQ(gems(), 5) << "nothing before the store answers";
    deliver();
    EXPECT_EQ(gems(), GetParam().gems);
    stepSeconds(0.6f);
    EXPECT_EQ(shownMessage(), GetParam().message);
    EXPECT_EQ(m_events, std::vector<std::string>{GetParam().event});
    restart();
    EXPECT_EQ(gems(), GetParam().gems);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ShopStoreTest,
    ::testing::Values(
        StoreAnswer{"Succeed", "succeed", 805, "Purchase Succeed!", "IAP succeed=gem800"},
        StoreAnswer{"Fail", "fail", 5, "Purchase Failed!", "IAP failed="},
        StoreAnswer{"Cancel", "cancel", 5, "Purchase Failed!", "IAP failed="},
        StoreAnswer{"AskWithoutADisplay", "ask", 5, "Purchase Failed!", "IAP failed="}),
    [](const ::testing::TestParamInfo<StoreAnswer>& param) {
        return std::string(param.param.name);
    });

} // namespace
