// The stand-in ad network remembers the banner the game asked for, so the desktop host can
// draw its placeholder where the phone shows the banner.
#include "tests/jni/JvmEnvironment.h"

#include "Classes/NativeBridge/TQAdsManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(BannerStandInTest, TheBannerShownAtStartUpIsRemembered) {
    REQUIRE_JVM();
    const char* admob = "com/brisvelutil/ads/AdmobBridge";
    std::map<std::string, std::string> keys{{"admob_banner", ""}, {"admob_fullscreen", ""}};
    TQAdsManager::getInstance()->initPlugin(keys);
    TQAdsManager::getInstance()->showBannerAds(TQAds::BANNER_BOTTOM);
    EXPECT_EQ(jni_test::callString(admob, "shownBanner"), "BOTTOM");
    TQAdsManager::getInstance()->showBannerAds(TQAds::BANNER_TOP);
    EXPECT_EQ(jni_test::callString(admob, "shownBanner"), "TOP");
}

} // namespace
