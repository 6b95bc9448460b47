/*
 * Keeps the table returned by tqHostMethods() in step with the Java host classes and with the
 * native code that calls them. One test resolves each entry directly through JNI; another runs the
 * services with a lookup observer installed and compares the two sets in both directions. The
 * remaining tests cover what crosses the bridge: text encoding, and the empty result when a class
 * or method cannot be found. A change to a host method's name or signature has to be made in the
 * table, the Java class and the native caller together.
 */
#include "Classes/NativeBridge/Payment/Manager.h"
#include "Classes/NativeBridge/TQAdsManager.h"
#include "Classes/NativeBridge/TQGameCenter.h"
#include "Classes/NativeBridge/TQHostMethods.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "tests/jni/JvmEnvironment.h"

#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using Lookup = std::tuple<std::string, std::string, std::string>;

TEST(HostMethodsTest, EveryListedMethodExistsOnTheHostClasses) {
    REQUIRE_JVM();
    JNIEnv* env = engine::JniHelper::getEnv();
    for (const TQHostMethod& entry : tqHostMethods()) {
        jclass cls = env->FindClass(entry.className);
        ASSERT_NE(cls, nullptr) << entry.className;
        jmethodID method = env->GetStaticMethodID(cls, entry.methodName, entry.signature);
        // A failed GetStaticMethodID leaves a NoSuchMethodError pending, and most JNI calls are
        // not allowed until it is cleared. Clearing it here lets the loop go on and report every
        // bad entry in one run.
        env->ExceptionClear();
        EXPECT_NE(method, nullptr)
            << entry.className << "." << entry.methodName << " " << entry.signature;
        // Local references are otherwise freed only on return to Java, which does not happen
        // inside this loop, so they would pile up with the table's length.
        env->DeleteLocalRef(cls);
    }
}

// Takes the purchase results and ignores them; the test using it cares about the lookups made on
// the way, not the outcome.
struct NullDelegate : TQPayment::ManagerDelegate {
    void onPurchaseSucceed(TQPayment::Manager*, TQPayment::Product*) override {}
    void onPurchaseFail(TQPayment::Manager*) override {}
};

// Drives every service operation and checks each lookup the native side makes against the
// list, and the list against what was looked up, so neither can drift from the other.
TEST(HostMethodsTest, EveryLookupTheServicesMakeIsListedAndFound) {
    REQUIRE_JVM();
    testing_support::TempDir dir;
    engine::KeyValueStore::getInstance()->setDataDirectory(dir.path());
    // A set, because the same method may be looked up many times and only distinct class, method
    // and signature triples matter.
    std::set<Lookup> looked;
    std::vector<std::string> missing;
    // The observer captures looked and missing by reference, so it must be removed before this
    // test's locals go away.
    engine::JniHelper::setLookupObserver(
        [&](const char* cls, const char* method, const char* signature, bool found) {
            looked.emplace(cls, method, signature);
            if (!found) {
                missing.push_back(std::string(cls) + "." + method + " " + signature);
            }
        });

    // Advertising, both providers.
    TQAdsManager* ads = TQAdsManager::getInstance();
    std::map<std::string, std::string> adParams{{"admob_banner", "banner"},
                                                {"admob_fullscreen", "full"},
                                                {"chartboost_appid", "app"},
                                                {"chartboost_signature", "sig"}};
    ads->initPlugin(adParams);
    ads->showBannerAds(TQAds::BANNER_BOTTOM);
    ads->showInterstitialAds();
    // Reward videos are started on the providers themselves. The cast gives null for a provider
    // without them, which is then passed over.
    for (TQAds::AdsBase* provider : ads->getProviders()) {
        if (auto* video = dynamic_cast<TQAds::AdsRewardVedio*>(provider)) {
            video->showRewardVedioAd();
        }
    }

    // Device services.
    TQNativeBridge::getChannel();
    TQNativeBridge::rateTheGame();
    TQNativeBridge::vibrate();
    TQNativeBridge::callStaticStringMethod(TQNativeBridge::kNativeBridgeClass,
                                           "copyShareImgToSDcard");

    // The store.
    {
        NullDelegate delegate;
        TQPayment::Manager manager;
        manager.setDelegate(&delegate);
        manager.addProduct(new TQPayment::ProductConsumable("probe", 1), "probe");
        manager.startService("");
        manager.purchase("probe");
        // The order matters: the store's events are drained first, then a frame of the main loop
        // lets the native side handle them, and only then is the product consumed.
        ASSERT_TRUE(jni_test::drainStoreEvents());
        engine::Director::getInstance()->mainLoop(0);
        manager.getProductConsumable("probe")->consume();
    } // shuts billing down

    // Game services.
    jni_test::setSystemProperty("m3.channel", "GooglePlay");
    // The channel is set to GooglePlay just above because on other channels the game centre makes
    // no host call, and its entries would be reported as never used.
    TQGameCenter* center = TQGameCenter::getInstance();
    center->signIn();
    center->isSignedIn();
    center->showAchievements("a");
    center->showScores("s");
    center->postAchievement("a", 1);
    center->postScore("s", 1);
    center->clearAllAchievements();
    center->clearAllScores();
    center->signOut();
    engine::Director::getInstance()->mainLoop(0);
    jni_test::setSystemProperty("m3.channel", nullptr);
    // Empties the host's call record so these calls do not show up in a later test. The observer
    // is still installed, so this lookup is recorded as well and has to be passed over in the
    // comparison below.
    jni_test::callString("com/brisvelutil/gamecentergoogle/GameCenter", "takeCalls");

    engine::JniHelper::setLookupObserver({});
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(missing.empty()) << missing.front();
    std::set<Lookup> listed;
    for (const TQHostMethod& entry : tqHostMethods()) {
        // Entries marked isNative are left out of this comparison, or the last loop would demand a
        // lookup for them; the first test still checks that they exist.
        if (!entry.isNative) {
            listed.emplace(entry.className, entry.methodName, entry.signature);
        }
    }
    for (const Lookup& lookup : looked) {
        if (std::get<0>(lookup) == "com/brisvelutil/gamecentergoogle/GameCenter" &&
            std::get<1>(lookup) == "takeCalls") {
            continue; // the test's own probe
        }
        EXPECT_TRUE(listed.count(lookup)) << "not listed: " << std::get<0>(lookup) << "."
                                          << std::get<1>(lookup) << " " << std::get<2>(lookup);
    }
    // The reverse direction: an entry that no operation above looked up fails here. A new table
    // entry therefore needs a call to its service added to this test.
    for (const Lookup& entry : listed) {
        EXPECT_TRUE(looked.count(entry)) << "never used: " << std::get<0>(entry) << "."
                                         << std::get<1>(entry) << " " << std::get<2>(entry);
    }
}

TEST(HostMethodsTest, TextCrossesTheBridgeAsUtf8) {
    REQUIRE_JVM();
    // Mixes characters of one, two, three and four UTF-8 bytes. The four-byte one is the hard
    // case: JNI's own modified UTF-8 writes it as two surrogates of three bytes each, so passing
    // the bytes straight through the JNI UTF functions would not bring the same text back.
    const std::string text = "h\xC3\xA9llo \xF0\x9F\x98\x80 \xE4\xB8\xAD";
    TQNativeBridge::callStaticStringMethod("java/lang/System", "setProperty", "m3.text",
                                           text.c_str());
    // setProperty answers the previous value: the text went there and back unchanged.
    EXPECT_EQ(
        TQNativeBridge::callStaticStringMethod("java/lang/System", "setProperty", "m3.text", ""),
        text);
    jni_test::setSystemProperty("m3.channel", "GooglePlay");
    EXPECT_EQ(TQNativeBridge::getChannel(), "GooglePlay");
    jni_test::setSystemProperty("m3.channel", nullptr);
    // With the property cleared, the channel falls back to "Desktop".
    EXPECT_EQ(TQNativeBridge::getChannel(), "Desktop");
}

// The three failures differ: the first call names an unknown class, the second an unknown method,
// the third a known name with the wrong signature. Each yields the empty value of its return type,
// "" or false.
TEST(HostMethodsTest, MissingClassOrMethodIsANoOp) {
    REQUIRE_JVM();
    EXPECT_EQ(TQNativeBridge::callStaticStringMethod("com/brisvelutil/Missing", "getChannel"), "");
    EXPECT_FALSE(TQNativeBridge::callStaticBoolMethod(TQNativeBridge::kNativeBridgeClass, "nope"));
    // A wrong signature is a missing method too.
    EXPECT_FALSE(TQNativeBridge::callStaticBoolMethodWithString(TQNativeBridge::kNativeBridgeClass,
                                                                "getChannel", "x"));
    // Nothing is left pending: the next call works.
    EXPECT_EQ(TQNativeBridge::getChannel(), "Desktop");
}

} // namespace
