/*
 * Drives TQGameCenter against the host's GameCenter class in a real JVM and checks which host
 * calls result. System properties choose the channel and the sign-in result, and takeCalls returns
 * the recorded calls as one string joined by semicolons. A sign-in result takes effect only when
 * the director runs a frame, so the tests call frame() between asking for a sign-in and checking
 * its outcome.
 */
#include "Classes/NativeBridge/TQGameCenter.h"
#include "tests/jni/JvmEnvironment.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kGameCenter = "com/brisvelutil/gamecentergoogle/GameCenter";

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_JVM();
        // The new folder holds no saved is_auto_signin, so autoSignIn() starts from its default,
        // true, whatever an earlier test stored.
        engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
        jni_test::setSystemProperty("m3.channel", "GooglePlay");
        jni_test::setSystemProperty("m3.signin.result", nullptr);
        center()->signOut();
        // Takes and drops the calls made so far, the sign-out above among them, so that a test
        // sees only its own.
        calls();
    }
    void TearDown() override {
        // Googletest runs TearDown even when SetUp skips or fails, and the lines below need a
        // running VM.
        if (!jni_test::vmRunning()) {
            return;
        }
        center()->setSignInCallback(nullptr);
        jni_test::setSystemProperty("m3.channel", nullptr);
        jni_test::setSystemProperty("m3.signin.result", nullptr);
    }
    static TQGameCenter* center() { return TQGameCenter::getInstance(); }
    // The host calls made since the last look.
    static std::string calls() { return jni_test::callString(kGameCenter, "takeCalls"); }
    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }
    static bool autoSignIn() {
        return engine::KeyValueStore::getInstance()->getBoolForKey("is_auto_signin", true);
    }

    testing_support::TempDir m_dir;
};

TEST_F(GameServicesTest, FailedSignInStopsAutomaticSignIn) {
    jni_test::setSystemProperty("m3.signin.result", "0");
    center()->login();
    EXPECT_EQ(calls(), "signIn");
    frame();
    EXPECT_FALSE(autoSignIn());
    // The failed result has cleared the saved flag, so this second login must not reach the host.
    // Only an explicit signIn() does, as the next step shows.
    center()->login();
    EXPECT_EQ(calls(), "");

    // A sign-in asked for by the player succeeds and turns it back on.
    jni_test::setSystemProperty("m3.signin.result", "-1");
    center()->signIn();
    frame();
    EXPECT_TRUE(autoSignIn());
    EXPECT_TRUE(center()->isSignedIn());
}

TEST_F(GameServicesTest, ScoresSignInFirstThenShow) {
    std::map<std::string, std::string> ids{{"best", "CgkIboard"}};
    center()->initPlugin(ids);
    // True comes back although nothing is on screen yet: the player is not signed in, so the first
    // request turns into a sign-in.
    EXPECT_TRUE(center()->showScores("best"));
    EXPECT_EQ(calls(), "isSignedIn;signIn");
    frame(); // the sign-in result arrives and the scores are asked for again
    // The repeated request carries the mapped id: "best" was given to initPlugin as CgkIboard.
    EXPECT_EQ(calls(), "isSignedIn;showScores CgkIboard");
    std::vector<std::string> log;
    engine::setLogSink([&](const std::string& line) { log.push_back(line); });
    center()->postScore("best", 1200);
    // The sink refers to the local log, so it is removed before that vector goes out of scope.
    engine::setLogSink({});
    EXPECT_NE(std::find(log.begin(), log.end(), "******* score name value : CgkIboard ******"),
              log.end());
    // A key absent from the ids passed to initPlugin goes to the host unchanged.
    center()->postAchievement("unmapped_key", 3);
    EXPECT_EQ(calls(), "postScore CgkIboard 1200;postAchievement unmapped_key 3");
}

TEST_F(GameServicesTest, OtherChannelsCallNothing) {
    jni_test::setSystemProperty("m3.channel", "Desktop");
    // On another channel the show calls still answer true; the empty call record below is what
    // proves that nothing was asked of the host.
    EXPECT_TRUE(center()->showAchievements("a"));
    EXPECT_TRUE(center()->showScores("s"));
    center()->login();
    center()->postScore("s", 1);
    EXPECT_FALSE(center()->isSignedIn());
    EXPECT_EQ(calls(), "");
    // The check is exact.
    jni_test::setSystemProperty("m3.channel", "googleplay");
    EXPECT_FALSE(center()->checkChannel());
}

} // namespace
