// The services without a Java VM: every host call is a no-op, the host's call-backs still reach
// the game on the main thread, and the sign-in result is kept.
#include "Classes/NativeBridge/Payment/Manager.h"
#include "Classes/NativeBridge/TQGameCenter.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "Classes/NativeBridge/TQNativeCallbacks.h"
#include "Classes/NativeBridge/TQShare.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each test its own data folder and log. The singletons outlive the test, so what SetUp and
// the tests hang on them is taken off again in TearDown.
class NoHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored settings go to the temporary folder, so the sign-in flag written by a test does
        // not end up in a real data folder.
        engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink({});
        // The sign-in test registers a lambda that refers to a local vector. Without this reset
        // the singleton would keep a callback to a vector that no longer exists.
        TQGameCenter::getInstance()->setSignInCallback(nullptr);
    }
    // Runs one pass of the main loop with a step of a sixtieth of a second. Call-backs queued by
    // the Java entry points are delivered during this pass.
    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }
    // Compares whole lines, so spacing and trailing blanks in the expected text matter.
    bool logged(const std::string& line) const {
        return std::find(m_log.begin(), m_log.end(), line) != m_log.end();
    }

    testing_support::TempDir m_dir;
    std::vector<std::string> m_log;
};

TEST_F(NoHostTest, BridgeCallsReturnTheirFailureResults) {
    const char* cls = TQNativeBridge::kNativeBridgeClass;
    EXPECT_EQ(TQNativeBridge::getChannel(), "");
    EXPECT_FALSE(TQNativeBridge::callStaticBoolMethod(cls, "anything"));
    EXPECT_FALSE(TQNativeBridge::callStaticBoolMethodWithString(cls, "anything", "x"));
    EXPECT_EQ(TQNativeBridge::callStaticStringMethod(cls, "anything", "a", "b"), "");
    // Each argument is followed by a separator or a blank, which is why the expected line ends in
    // a space after "b".
    EXPECT_TRUE(logged("CallStatic String Method : com/brisvelutil/nativebridge/NativeBridge , "
                       "anything , a , b "));
    CallHelper::helperCallStaticVoidMethod("showRewardVedioAd");
    EXPECT_TRUE(logged("showRewardVedioAd"));
    TQNativeBridge::callStaticVoidMethod(cls, "Vibrate");
    EXPECT_TRUE(logged("call method  com/brisvelutil/nativebridge/NativeBridge , Vibrate"));
    EXPECT_EQ(TQNativeBridge::jstringTostr(nullptr, nullptr), "");
    EXPECT_FALSE(TQNativeBridge::registerNatives());
}

TEST_F(NoHostTest, GameServicesNeedTheGooglePlayChannel) {
    TQGameCenter* center = TQGameCenter::getInstance();
    std::map<std::string, std::string> ids{{"best_score", "CgkI_score"}};
    // Without a host the channel name is empty and does not match "GooglePlay", so the channel
    // check fails and the ids are left unused.
    center->initPlugin(ids);
    EXPECT_TRUE(logged("***Channel Name : GooglePlay ***"));
    // The two spaces before the asterisks are the blanks on either side of the empty channel name.
    EXPECT_TRUE(logged("***check Name :  ***"));
    EXPECT_TRUE(logged("******* checkChannel false ******"));
    EXPECT_EQ(center->getStringByKey("best_score"), ""); // the map is not taken
    // Both show calls report true even though nobody is signed in, so their result says nothing
    // about the sign-in state.
    EXPECT_TRUE(center->showAchievements("best_score"));
    EXPECT_TRUE(center->showScores("best_score"));
    EXPECT_FALSE(center->isSignedIn());
    center->login();
    // login() returns without reaching the sign-in step, which would have left this line in the
    // log.
    EXPECT_FALSE(logged("******* Call signIn ******"));
}

TEST_F(NoHostTest, OnlyASuccessfulSignInKeepsAutomaticSignInOn) {
    struct Case {
        int code;
        bool autoSignIn;
    };
    // Only -1 keeps automatic sign-in on. The closing -1 comes after three failures, so it shows
    // that a later success turns a stored false back to true.
    const Case cases[] = {{-1, true}, {0, false}, {1, false}, {10002, false}, {-1, true}};
    for (const Case& c : cases) {
        std::vector<int> heard;
        TQGameCenter::getInstance()->setSignInCallback([&](int code) { heard.push_back(code); });
        // Calls the exported Java entry point directly, with null for the environment and the
        // class. It may only queue the result; the callback has to wait for frame().
        Java_com_brisvelutil_gamehelper_GoogleGameHelper_onSignInCallBack(nullptr, nullptr, c.code);
        EXPECT_TRUE(heard.empty()) << "ran before the main thread's next frame";
        frame();
        EXPECT_EQ(heard, std::vector<int>{c.code});
        EXPECT_TRUE(logged("********Call jni onsignin callback********"));

        // Flushed: a fresh load from the data folder sees the value.
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        store->setDataDirectory(m_dir.path());
        // The default passed in is the opposite of the expected value, so a key that was never
        // written fails the check. For code 0 the default is true and the stored value must be
        // false.
        EXPECT_EQ(store->getBoolForKey("is_auto_signin", !c.autoSignIn), c.autoSignIn) << c.code;
    }
}

// Turns each delegate call into a short text, so a test can compare the order of events as one
// list.
struct RecordingDelegate : TQPayment::ManagerDelegate {
    void onServiceStarted(TQPayment::Manager*) override { events.push_back("started"); }
    void onPurchaseSucceed(TQPayment::Manager*, TQPayment::Product* product) override {
        events.push_back("succeed " + product->getProductId());
    }
    void onPurchaseFail(TQPayment::Manager*) override { events.push_back("fail"); }
    void onTransactionStart(TQPayment::Manager*) override { events.push_back("start"); }
    void onTransactionEnd(TQPayment::Manager*) override { events.push_back("end"); }
    std::vector<std::string> events;
};

TEST_F(NoHostTest, StoreEventsReachTheStartedManagerOnTheMainThread) {
    // Declared outside the inner block so that it outlives the manager, which holds a pointer to
    // it, and can still be inspected after the manager is gone.
    RecordingDelegate delegate;
    {
        TQPayment::Manager manager;
        manager.setDelegate(&delegate);
        manager.startService("");
        Java_com_brisvelutil_iabgoogle_IABPlugin_onServiceStarted(nullptr, nullptr);
        Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionStart(nullptr, nullptr);
        Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseFail(nullptr, nullptr);
        Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionEnd(nullptr, nullptr);
        // The four entry points have only queued their events; the next frame delivers them in the
        // order of the calls.
        EXPECT_TRUE(delegate.events.empty());
        frame();
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"started", "start", "fail", "end"}));

        // Queued while the manager exists, delivered after it is gone: dropped, not run.
        Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseFail(nullptr, nullptr);
    }
    // Cleared after the manager's destruction, so the exact comparison below sees only what the
    // next frame logs.
    m_log.clear();
    frame();
    // Still the four events from before: the purchase failure queued last never reached the
    // delegate.
    EXPECT_EQ(delegate.events.size(), 4u);
    EXPECT_EQ(m_log, (std::vector<std::string>{"[Payment] store event dropped, the service stopped "
                                               "before it was delivered: purchase failed"}));

    // Arriving with no manager at all: only the assertion report.
    Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionEnd(nullptr, nullptr);
    // Cleared between the call and the frame, so the single remaining line was written at delivery
    // and not when the event arrived.
    m_log.clear();
    frame();
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("store event without a payment manager: transaction end"),
              std::string::npos);
}

TEST_F(NoHostTest, ShareMenuRecordsTheContent) {
    // The list of recorded shares is static and outlives a test, so earlier entries would upset
    // the count and the indexes below.
    TQShareSdk::clearSharedContent();
    TQShare::Content content{{"title", "I won!"}, {"type", "2"}, {"image", "share.png"}};
    int state = 0;
    // A null platform list stands for all platforms, while the second call names its own.
    TQShare::showShareMenu(nullptr, content,
                           [&](int result, const std::string&) { state = result; });
    const std::vector<std::string> platforms{"Facebook"};
    TQShare::showShareMenu(&platforms, content, nullptr);

    const auto& shares = TQShareSdk::sharedContent();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_TRUE(shares[0].allPlatforms);
    EXPECT_EQ(shares[0].content, content);
    EXPECT_TRUE(shares[0].hasCallback);
    EXPECT_EQ(shares[0].lastArgument, 1);
    // No frame() has run since the share, so the callback was called within showShareMenu itself.
    EXPECT_EQ(state, TQShareSdk::SHARE_SUCCESS);
    EXPECT_FALSE(shares[1].allPlatforms);
    EXPECT_EQ(shares[1].platforms, platforms);
    EXPECT_FALSE(shares[1].hasCallback);
}

} // namespace
