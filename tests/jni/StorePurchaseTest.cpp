/*
 * Follows a purchase from the game's alias to the simulated Java store and back to the result
 * call-back. The tests compare the whole list of events heard in one frame, so an extra, missing
 * or reordered event fails as well. Most of them begin with a deliver() that takes the "service
 * started" event left by SetUp. The game buys by alias, such as gem800, while the host and the
 * events name the product id, gem_pack_800.
 */
#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/NativeBridge/TQIAPManager.h"
#include "Classes/NativeBridge/TQNativeCallbacks.h"
#include "tests/jni/JvmEnvironment.h"
#include "tests/jni/StoreFixture.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Event = jni_test::StoreEvent;
using StorePurchaseTest = jni_test::StoreFixture;

// The store was already started by SetUp, so the host's record of its last start can be read
// without a frame; isPurchaseReady() is checked only after the event has been delivered.
TEST_F(StorePurchaseTest, StartHandsTheProductListAndKeyToTheStore) {
    const char* plugin = "com/brisvelutil/iabgoogle/IABPlugin";
    EXPECT_EQ(jni_test::callString(plugin, "lastProductIds"),
              R"(["gem_pack_300","gem_pack_800","gem_pack_2000","gem_pack_10000"])");
    EXPECT_EQ(jni_test::callString(plugin, "lastPublicKey"), kPublicKey);
    EXPECT_EQ(deliver(), (std::vector<Event>{{PAYMENT_SERVICE_STARTED, ""}}));
    EXPECT_TRUE(TQPayment::Loader::globalManager->isPurchaseReady());
}

TEST_F(StorePurchaseTest, BoughtGemPackComesBackAsSuccess) {
    deliver();
    std::vector<std::string> log;
    // The sink refers to the local vector, so it is taken out again right after the purchase call,
    // before the vector can go out of scope.
    engine::setLogSink([&](const std::string& line) { log.push_back(line); });
    TQIAPManager::getInstance()->purchaseProduct("gem800");
    engine::setLogSink({});
    for (const char* line : {"******* TQIAPManager purchaseProduct *******",
                             "purchase product in Backend : gem_pack_800"}) {
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    }
    // The success lies between the start and end of the transaction, and only it carries a
    // product; the empty ids stand for events heard with a null product.
    EXPECT_EQ(deliver(), (std::vector<Event>{{PAYMENT_TRANSACTION_START, ""},
                                             {PAYMENT_PURCHASE_SUCCEED, "gem_pack_800"},
                                             {PAYMENT_TRANSACTION_END, ""}}));
    TQPayment::ProductConsumable* pack =
        TQPayment::Loader::globalManager->getProductConsumable("gem800");
    // Buying one pack adds one purchase; the 800 gems are the pack's quantity, not its purchase
    // count.
    EXPECT_EQ(pack->getPurchaseCount(), 1);
    EXPECT_EQ(pack->getQuantity(), 800);
    EXPECT_EQ(TQIAPManager::getInstance()->getAliasByProductId("gem_pack_800"), "gem800");
}

TEST_F(StorePurchaseTest, FailedOrCancelledPurchaseComesBackAsFailure) {
    deliver();
    for (const char* outcome : {"fail", "cancel"}) {
        // The property decides how the simulated store answers the next purchase; TearDown clears
        // it, so the outcome doesn't carry over into later tests.
        jni_test::setSystemProperty("m3.iab.result", outcome);
        TQIAPManager::getInstance()->purchaseProduct("gem800");
        EXPECT_EQ(deliver(), (std::vector<Event>{{PAYMENT_TRANSACTION_START, ""},
                                                 {PAYMENT_PURCHASE_FAIL, ""},
                                                 {PAYMENT_TRANSACTION_END, ""}}))
            << outcome;
    }
    // Checked after both rounds, so neither the failure nor the cancellation may have left a
    // purchase on the product.
    EXPECT_FALSE(TQPayment::Loader::globalManager->getProduct("gem800")->hasBeenPurchased());
}

TEST_F(StorePurchaseTest, ProductsOfferedOnceBillingIsReadyAreRefused) {
    deliver();
    TQPayment::Manager* manager = TQPayment::Loader::globalManager;
    ASSERT_TRUE(manager->isPurchaseReady());
    // The product is offered under the alias "late" with the id "late_pack"; neither name may find
    // it afterwards, and the list keeps its four catalogue ids.
    manager->addProduct(new TQPayment::ProductConsumable("late_pack", 5), "late");
    EXPECT_EQ(manager->getProduct("late"), nullptr);
    EXPECT_EQ(manager->getProduct("late_pack"), nullptr);
    EXPECT_EQ(manager->getProductIds().size(), 4u);
    TQIAPManager::getInstance()->purchaseProduct("late");
    EXPECT_TRUE(deliver().empty());
}

// Calls the exported JNI functions directly, as the Java side would, which allows listing data and
// ids of the test's own choosing.
TEST_F(StorePurchaseTest, ListingDataAndSuccessReachTheProductNamedByTheHost) {
    deliver();
    JNIEnv* env = engine::JniHelper::getEnv();
    auto text = [&](const char* value) { return env->NewStringUTF(value); };
    jstring id = text("gem_pack_2000");
    jstring price = text("$9.99");
    jstring title = text("2000 gems");
    jstring description = text("A chest of gems");
    Java_com_brisvelutil_iabgoogle_IABPlugin_onItemData(env, nullptr, id, price, title, description,
                                                        42);
    Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseSucceed(env, nullptr, id);
    // This id has the form of a catalogue id but is not among the four products, so its listing
    // data and its success must change nothing.
    jstring unknown = text("gem_pack_1");
    Java_com_brisvelutil_iabgoogle_IABPlugin_onItemData(env, nullptr, unknown, price, title,
                                                        description, 7);
    Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseSucceed(env, nullptr, unknown);
    // The references are released before the frame runs, so the event and listing checks below
    // also show that the bridge doesn't depend on them after its calls return.
    for (jstring made : {id, price, title, description, unknown}) {
        env->DeleteLocalRef(made);
    }
    // Only the known product's success reaches the game, with that product.
    EXPECT_EQ(deliver(), (std::vector<Event>{{PAYMENT_PURCHASE_SUCCEED, "gem_pack_2000"}}));
    // Looked up by alias although the host named the id gem_pack_2000: both lead to the same
    // product.
    TQPayment::Product* pack = TQPayment::Loader::globalManager->getProduct("gem2000");
    EXPECT_EQ(pack->m_listingText1, "$9.99");
    EXPECT_EQ(pack->m_listingText2, "2000 gems");
    EXPECT_EQ(pack->m_listingText3, "A chest of gems");
    EXPECT_EQ(pack->m_listingNumber, 42);
    EXPECT_EQ(pack->getPurchaseCount(), 1);
}

// An alias outside the catalogue must not even open a transaction, so the list is empty rather
// than a start followed by a failure.
TEST_F(StorePurchaseTest, UnknownAliasBuysNothing) {
    deliver();
    TQIAPManager::getInstance()->purchaseProduct("gem999");
    EXPECT_TRUE(deliver().empty());
}

// The game credits every success it hears of, so the host reports each purchase once: a new
// start of the store does not report it again.
TEST_F(StorePurchaseTest, EachPurchaseIsReportedOnce) {
    deliver();
    TQIAPManager::getInstance()->purchaseProduct("gem300");
    const std::vector<Event> events = deliver();
    EXPECT_EQ(
        std::count(events.begin(), events.end(), Event{PAYMENT_PURCHASE_SUCCEED, "gem_pack_300"}),
        1);
    // Uses up the purchase as the game does when it credits one, so that a count above zero at the
    // end could only come from a second report.
    TQPayment::Loader::globalManager->getProduct("gem300")->consume();

    std::map<std::string, std::string> params{{"public_key", kPublicKey}};
    // Starts the store a second time; "service started" has to be the only event, without a repeat
    // of the gem300 success.
    TQIAPManager::getInstance()->initPlugin(params);
    EXPECT_EQ(deliver(), (std::vector<Event>{{PAYMENT_SERVICE_STARTED, ""}}));
    EXPECT_EQ(purchaseCount(), 0);
}

} // namespace
