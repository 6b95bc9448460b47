// Store events as a careless or hostile host sends them: ids that only look like a catalogue
// id, events with no manager or no started service to take them, ids of a megabyte.
#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/NativeBridge/TQIAPManager.h"
#include "Classes/NativeBridge/TQNativeCallbacks.h"
#include "tests/jni/JvmEnvironment.h"
#include "tests/jni/StoreFixture.h"

#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using jni_test::StoreEvent;
using testing_support::LogCapture;

const char* const kRefused = "[Payment] purchase success for an unknown product refused: ";

class HostStoreEventsTest : public jni_test::StoreFixture {
protected:
    // The stand-in store reports a success for the id from its own thread.
    static void reportFromHost(const std::u16string& id) {
        jstring text = jni_test::javaString(id);
        jni_test::reportRestoredPurchase(text);
        engine::JniHelper::getEnv()->DeleteLocalRef(text);
    }
    static void restartStore() {
        std::map<std::string, std::string> params{{"public_key", kPublicKey}};
        TQIAPManager::getInstance()->initPlugin(params);
    }
};

// A success the game did not ask for in this run (pending or restored) is credited.
TEST_F(HostStoreEventsTest, RestoredPurchaseOfACatalogueIdIsCredited) {
    deliver();
    reportFromHost(u"gem_pack_800");
    EXPECT_EQ(deliver(), (std::vector<StoreEvent>{{PAYMENT_PURCHASE_SUCCEED, "gem_pack_800"}}));
    EXPECT_EQ(purchaseCount(), 1);
}

struct ForeignId {
    const char* name;
    std::u16string units; // the Java string the host sends
    std::string logged;   // how the refusal shows it
};

std::ostream& operator<<(std::ostream& out, const ForeignId& id) {
    return out << id.name;
}

class ForeignProductIdTest : public HostStoreEventsTest,
                             public ::testing::WithParamInterface<ForeignId> {};

TEST_P(ForeignProductIdTest, CreditsNothingAndIsLoggedAsRefused) {
    deliver();
    LogCapture log;
    reportFromHost(GetParam().units);
    EXPECT_TRUE(deliver().empty());
    EXPECT_EQ(purchaseCount(), 0);
    EXPECT_TRUE(log.contains(kRefused + GetParam().logged));
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    HostIds, ForeignProductIdTest,
    ::testing::Values(ForeignId{"EmbeddedNul", u"gem_pack_800\0x"s, "gem_pack_800\\x00x"},
                      ForeignId{"NulAfterTheBiggestPack", u"gem_pack_10000\0-refund-me"s,
                                "gem_pack_10000\\x00-refund-me"},
                      ForeignId{"TrailingSpace", u"gem_pack_800 ", "gem_pack_800 "},
                      ForeignId{"OtherCase", u"GEM_PACK_800", "GEM_PACK_800"},
                      ForeignId{"Prefix", u"gem_pack_80", "gem_pack_80"},
                      // Java's UTF-8 encoder writes "?" for a lone surrogate.
                      ForeignId{"LoneSurrogate", u"gem_pack_800\xD800", "gem_pack_800?"}),
    [](const ::testing::TestParamInfo<ForeignId>& param) { return std::string(param.param.name); });

// The JNI's own encoding of NUL (two bytes, C0 80) makes the same Java string as a real NUL,
// and raw C0 80 bytes reaching the manager do not match either.
TEST_F(HostStoreEventsTest, TwoByteNulEncodingCreditsNothing) {
    deliver();
    LogCapture log;
    JNIEnv* env = engine::JniHelper::getEnv();
    jstring id = env->NewStringUTF("gem_pack_800\xC0\x80x");
    jni_test::reportRestoredPurchase(id);
    Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseSucceed(env, nullptr, id);
    env->DeleteLocalRef(id);
    EXPECT_TRUE(deliver().empty());
    TQPayment::Loader::globalManager->onPurchaseSucceed("gem_pack_800\xC0\x80x");
    EXPECT_EQ(purchaseCount(), 0);
    EXPECT_TRUE(log.contains(kRefused + "gem_pack_800\\x00x"s));
    // The malformed pair is shown as U+FFFD.
    EXPECT_TRUE(log.contains(kRefused + "gem_pack_800\xEF\xBF\xBDx"s));
}

TEST_F(HostStoreEventsTest, SuccessArrivingWithoutAManagerIsNotGivenToTheNextOne) {
    deliver();
    delete TQPayment::Loader::globalManager;
    TQPayment::Loader::globalManager = nullptr;
    LogCapture log;
    reportFromHost(u"gem_pack_2000");
    ASSERT_TRUE(jni_test::drainStoreEvents()); // queued before the next manager exists
    restartStore();
    EXPECT_EQ(deliver(), (std::vector<StoreEvent>{{PAYMENT_SERVICE_STARTED, ""}}));
    EXPECT_EQ(purchaseCount(), 0);
    EXPECT_TRUE(log.contains("store event without a payment manager: purchase succeeded"));
}

TEST_F(HostStoreEventsTest, SuccessQueuedForOneManagerIsNotGivenToItsSuccessor) {
    deliver();
    LogCapture log;
    reportFromHost(u"gem_pack_2000");
    ASSERT_TRUE(jni_test::drainStoreEvents()); // queued for the first manager
    restartStore();                            // which is replaced before the frame
    EXPECT_EQ(deliver(), (std::vector<StoreEvent>{{PAYMENT_SERVICE_STARTED, ""}}));
    EXPECT_EQ(purchaseCount(), 0);
    EXPECT_TRUE(
        log.contains("[Payment] store event dropped, the service stopped before it was delivered: "
                     "purchase succeeded"));
}

TEST_F(HostStoreEventsTest, EventsAreTakenOnlyBetweenStartAndStop) {
    deliver();
    TQPayment::Manager* manager = TQPayment::Loader::globalManager;
    JNIEnv* env = engine::JniHelper::getEnv();
    LogCapture log;

    manager->stopService();
    reportFromHost(u"gem_pack_800");
    Java_com_brisvelutil_iabgoogle_IABPlugin_onServiceStarted(env, nullptr);
    EXPECT_TRUE(deliver().empty());
    EXPECT_EQ(purchaseCount(), 0);
    for (const char* event : {"purchase succeeded", "service started"}) {
        EXPECT_TRUE(
            log.contains("[Payment] store event dropped, the service is not started: ", event));
    }

    // Started again, it takes the host's events.
    manager->startService(kPublicKey);
    EXPECT_EQ(deliver(), (std::vector<StoreEvent>{{PAYMENT_SERVICE_STARTED, ""}}));
    reportFromHost(u"gem_pack_800");
    EXPECT_EQ(deliver(), (std::vector<StoreEvent>{{PAYMENT_PURCHASE_SUCCEED, "gem_pack_800"}}));

    // Stopped after the event arrived and before the frame: dropped too.
    reportFromHost(u"gem_pack_800");
    ASSERT_TRUE(jni_test::drainStoreEvents());
    manager->stopService();
    EXPECT_TRUE(deliver().empty());
    EXPECT_EQ(purchaseCount(), 1);
    EXPECT_TRUE(log.contains("the service stopped before it was delivered: purchase succeeded"));
}

TEST_F(HostStoreEventsTest, ManagerNotYetStartedTakesNoEvents) {
    deliver();
    delete TQPayment::Loader::globalManager;
    TQPayment::Loader loader("PaymentConfig.json");
    TQPayment::Loader::globalManager = loader.getManager();
    loader.getManager()->setDelegate(TQIAPManager::getInstance());
    LogCapture log;
    reportFromHost(u"gem_pack_300");
    EXPECT_TRUE(deliver().empty());
    EXPECT_TRUE(log.contains("the service is not started: purchase succeeded"));
    loader.getManager()->startService(kPublicKey);
    EXPECT_EQ(deliver(), (std::vector<StoreEvent>{{PAYMENT_SERVICE_STARTED, ""}}));
    EXPECT_EQ(purchaseCount(), 0);
}

TEST_F(HostStoreEventsTest, HugeIdIsLoggedCutWithItsLength) {
    deliver();
    const std::u16string huge(1 << 20, u'g');
    JNIEnv* env = engine::JniHelper::getEnv();
    jstring text = jni_test::javaString(huge);
    LogCapture log;
    jni_test::reportRestoredPurchase(text);
    Java_com_brisvelutil_iabgoogle_IABPlugin_onItemData(env, nullptr, text, text, text, text, 1);
    env->DeleteLocalRef(text);
    EXPECT_TRUE(deliver().empty());
    EXPECT_TRUE(log.contains(kRefused + std::string(200, 'g') + "... (1048576 bytes)"));
    EXPECT_TRUE(log.contains("[Payment] listing data for an unknown product ignored: ",
                             "... (1048576 bytes)"));
    for (const std::string& line : log.lines()) {
        EXPECT_LE(line.size(), 400u) << line.substr(0, 80);
    }
}

// Host threads report successes while the main thread steps frames and stops, restarts and
// replaces the store: each success reaches the manager it arrived for, started, or is dropped
// with one log line; none is lost, none is counted twice, none reaches a destroyed manager.
TEST_F(HostStoreEventsTest, EventsFromManyHostThreadsAreEachDeliveredOrDroppedOnce) {
    deliver();
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    int heard = 0;
    int outOfSession = 0;
    TQIAPManager::getInstance()->m_resultCallback =
        [&](PaymentState state, TQPayment::Manager* manager, TQPayment::Product* product) {
            if (state != PAYMENT_PURCHASE_SUCCEED) {
                return;
            }
            ++heard;
            if (manager != TQPayment::Loader::globalManager || !manager->isStarted()) {
                ++outOfSession;
            }
            product->consume(); // credited, as the shop does
        };
    LogCapture log;
    std::atomic<int> sent{0};
    std::vector<std::thread> hosts;
    for (int t = 0; t < kThreads; ++t) {
        hosts.emplace_back([&sent] {
            JNIEnv* env = engine::JniHelper::getEnv(); // attaches this thread to the VM
            jstring id = env->NewStringUTF("gem_pack_300");
            for (int i = 0; i < kEach; ++i) {
                Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseSucceed(env, nullptr, id);
                ++sent;
                std::this_thread::sleep_for(std::chrono::microseconds(20)); // spread over frames
            }
            env->DeleteLocalRef(id);
        });
    }
    for (int frame = 0; sent.load() < kThreads * kEach; ++frame) {
        switch (frame % 4) {
        case 0:
            TQPayment::Loader::globalManager->stopService();
            break;
        case 1:
            TQPayment::Loader::globalManager->startService(kPublicKey);
            break;
        case 2:
            restartStore();
            break;
        default:
            break;
        }
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    for (std::thread& host : hosts) {
        host.join();
    }
    ASSERT_TRUE(jni_test::drainStoreEvents());
    engine::Director::getInstance()->mainLoop(1.0f / 60);

    int dropped = 0;
    for (const std::string& line : log.lines()) {
        dropped += line.find("purchase succeeded") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(heard + dropped, kThreads * kEach);
    EXPECT_EQ(outOfSession, 0);
}

} // namespace
