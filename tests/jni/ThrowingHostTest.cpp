// A host whose every method throws, with the call's arguments (the service keys among them) in
// the exception's message: the game goes on, and no key shows on any output.
#include "Classes/NativeBridge/Payment/Loader.h"
#include "Classes/NativeBridge/TQAdsManager.h"
#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/NativeBridge/TQGameCenter.h"
#include "Classes/NativeBridge/TQIAPManager.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "tests/jni/JvmEnvironment.h"

#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Gives an empty string for a file that can't be opened, so a caller searching for expected text
// fails on that text.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sends this process's standard output and standard error (the game's log and whatever the
// Java VM prints) into a file until finish().
class OutputCapture {
public:
    // Works on the file descriptors and not on the C++ streams, because the Java VM writes to
    // descriptors 1 and 2 itself. The flush comes first so that text buffered earlier still goes
    // to the old target.
    explicit OutputCapture(const std::string& path) : m_path(path) {
        std::fflush(stdout);
        std::fflush(stderr);
        // These duplicates keep the real outputs open while descriptors 1 and 2 point to the file;
        // finish() needs them to switch back.
        m_savedOut = dup(STDOUT_FILENO);
        m_savedErr = dup(STDERR_FILENO);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDOUT_FILENO);
        dup2(file, STDERR_FILENO);
        // Descriptors 1 and 2 now refer to the open file on their own, so the first one is no
        // longer needed.
        close(file);
    }
    // Restores the outputs when a failed ASSERT leaves the test before its own call of finish().
    ~OutputCapture() { finish(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    // May be called more than once: the first call restores the outputs, and later ones, such as
    // the destructor's, only read the file again.
    std::string finish() {
        if (m_savedOut >= 0) {
            // Flushed before the switch back; otherwise text still in the stdio buffers would go
            // to the real outputs and be missing from the file.
            std::fflush(stdout);
            std::fflush(stderr);
            dup2(m_savedOut, STDOUT_FILENO);
            dup2(m_savedErr, STDERR_FILENO);
            close(m_savedOut);
            close(m_savedErr);
            m_savedOut = m_savedErr = -1;
        }
        return fileText(m_path);
    }

private:
    std::string m_path;
    // At or above zero only while the capture is active; -1 tells finish() that there is nothing
    // to restore.
    int m_savedOut = -1;
    int m_savedErr = -1;
};

// Each value is searched for as a whole in the output, so the part shared by the two ad units
// doesn't confuse one with the other.
const char* const kBannerUnit = "ca-app-pub-0000000000000000/banner-7f1c";
const char* const kFullScreenUnit = "ca-app-pub-0000000000000000/full-92ab";
const char* const kChartboostId = "cb-app-5e1d0c44a1";
const char* const kChartboostSignature = "cb-sig-0f8e6b2d7c";
const char* const kStoreKey = "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8-store-4c1e";
const char* const kAnalyticsKey = "FLURRY7H2K9Q4M1X";

class ThrowingHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_JVM();
        m_oldRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(M3_SOURCE_ASSET_DIR);
        engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
        engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
    }
    void TearDown() override {
        // Runs after a skipped SetUp too, when there is neither a VM nor a changed path to put
        // back.
        if (!jni_test::vmRunning()) {
            return;
        }
        // The VM serves the whole test program, so a host left throwing would break the tests that
        // follow.
        jni_test::setSystemProperty("m3.host.throw", nullptr);
        jni_test::setSystemProperty("m3.channel", nullptr);
        engine::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
        engine::FileUtils::getInstance()->setWritablePath("");
    }

    // The message of the exception the host throws from IABPlugin.initialize(ids, key).
    static std::string initializeMessage(const char* key) {
        // Makes the call through raw JNI instead of the game's bridge, so the exception stays
        // pending and can be examined here.
        JNIEnv* env = engine::JniHelper::getEnv();
        jclass plugin = env->FindClass("com/brisvelutil/iabgoogle/IABPlugin");
        jmethodID initialize =
            env->GetStaticMethodID(plugin, "initialize", "(Ljava/lang/String;Ljava/lang/String;)V");
        jstring ids = env->NewStringUTF("[]");
        jstring publicKey = env->NewStringUTF(key);
        env->CallStaticVoidMethod(plugin, initialize, ids, publicKey);
        jthrowable thrown = env->ExceptionOccurred();
        // While an exception is pending almost no JNI function may be called, so it is cleared
        // before getMessage; the local reference from ExceptionOccurred keeps the object
        // reachable.
        env->ExceptionClear();
        std::string message;
        // When the host didn't throw, the message stays empty and the caller's search for the key
        // fails.
        if (thrown) {
            jclass throwable = env->FindClass("java/lang/Throwable");
            jmethodID getMessage =
                env->GetMethodID(throwable, "getMessage", "()Ljava/lang/String;");
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, getMessage));
            message = engine::JniHelper::jstring2string(env, text);
            env->DeleteLocalRef(text);
            env->DeleteLocalRef(throwable);
            env->DeleteLocalRef(thrown);
        }
        for (jobject ref : {static_cast<jobject>(ids), static_cast<jobject>(publicKey),
                            static_cast<jobject>(plugin)}) {
            env->DeleteLocalRef(ref);
        }
        return message;
    }

    testing_support::TempDir m_dir;
    std::string m_oldRoot;
};

// The order matters: first prove that the exception carries a key, then run the plugins under
// capture, and last search the output and the analytics file.
TEST_F(ThrowingHostTest, KeysInTheHostsExceptionsReachNoOutput) {
    jni_test::setSystemProperty("m3.host.throw", "true");
    // The host really does put the key into its exception.
    ASSERT_NE(initializeMessage(kStoreKey).find(kStoreKey), std::string::npos);

    // Declared outside the block so that the text outlives the capture; failures reported after
    // the block go to the real outputs again.
    std::string output;
    {
        OutputCapture capture(m_dir.file("output.txt"));
        std::map<std::string, std::string> adKeys{{"admob_banner", kBannerUnit},
                                                  {"admob_fullscreen", kFullScreenUnit},
                                                  {"chartboost_appid", kChartboostId},
                                                  {"chartboost_signature", kChartboostSignature}};
        TQAdsManager::getInstance()->initPlugin(adKeys);
        TQAdsManager::getInstance()->showBannerAds(TQAds::BANNER_BOTTOM);
        TQAdsManager::getInstance()->showInterstitialAds();

        std::map<std::string, std::string> analyticsKey{{"flurry_key", kAnalyticsKey}};
        TQAnalytics::getInstance()->initPlugin(analyticsKey);
        TQAnalytics::getInstance()->logEvent("IAP", "succeed", "gem800");

        std::map<std::string, std::string> storeKey{{"public_key", kStoreKey}};
        TQIAPManager::getInstance()->initPlugin(storeKey);
        // The start call threw, so billing must not count as ready; the purchase that follows has
        // to be harmless in this state.
        EXPECT_FALSE(TQPayment::Loader::globalManager->isPurchaseReady());
        TQIAPManager::getInstance()->purchaseProduct("gem800");

        // A string call that throws comes back as an empty string, and a yes/no question such as
        // isSignedIn() as false.
        EXPECT_EQ(TQNativeBridge::getChannel(), "");
        EXPECT_FALSE(TQGameCenter::getInstance()->isSignedIn());
        TQNativeBridge::vibrate();
        ASSERT_TRUE(jni_test::drainStoreEvents());
        // Runs one frame inside the capture, so whatever the queued store events log is searched
        // for keys as well.
        engine::Director::getInstance()->mainLoop(1.0f / 60);

        // Java's own standard error is captured too.
        jni_test::setSystemProperty("m3.host.throw", nullptr);
        // The first banner call ran while the host threw; this one goes through, and the host
        // prints its own line about it.
        TQAdsManager::getInstance()->showBannerAds(TQAds::BANNER_BOTTOM);
        output = capture.finish();
    }
    // An exception left pending would upset the next JNI call on this thread, so each one must
    // have been cleared where it was raised.
    EXPECT_FALSE(engine::JniHelper::getEnv()->ExceptionCheck());

    // Each failed call is logged by its method and the exception's class.
    for (const char* method :
         {"com/brisvelutil/ads/AdmobBridge.init", "com/brisvelutil/ads/ChartboostBridge.init",
          "com/brisvelutil/iabgoogle/IABPlugin.initialize",
          "com/brisvelutil/nativebridge/NativeBridge.getChannel"}) {
        // The log has to name the class, the method and the exception type, which is enough to
        // find the failed call without printing the message that holds the key.
        EXPECT_NE(output.find(std::string("[JniHelper] ") + method +
                              " threw java.lang.IllegalStateException"),
                  std::string::npos)
            << method;
    }
    // Without this line the key search would prove little, since Java's output might never have
    // reached the file.
    EXPECT_NE(output.find("[host] AdmobBridge: banner at BOTTOM"), std::string::npos);

    const std::string analytics = fileText(TQAnalytics::getInstance()->getEventsFilePath());
    // The event must be in the game's own file although the host's analytics call threw; this also
    // shows that the text searched below is not empty.
    EXPECT_NE(analytics.find("gem800"), std::string::npos);
    for (const char* key : {kBannerUnit, kFullScreenUnit, kChartboostId, kChartboostSignature,
                            kStoreKey, kAnalyticsKey}) {
        EXPECT_EQ(output.find(key), std::string::npos) << key << " in:\n" << output;
        EXPECT_EQ(analytics.find(key), std::string::npos) << key;
    }
}

} // namespace
