/*
 * Passes the ad calls of the two networks to static methods on the host's Java side. initPlugin
 * comes first, since it hands over the ids and sets the name that TQAdsManager logs. AdMob goes
 * through TQNativeBridge with a class name, Chartboost through CallHelper with the method name
 * alone.
 */
#include "Classes/NativeBridge/TQAdsProviders.h"

#include "Classes/NativeBridge/TQNativeBridge.h"

namespace TQAds {

void AdsAdmob::initPlugin(std::map<std::string, std::string>& params) {
    m_bannerUnitId = paramOrEmpty(params, "admob_banner");
    m_fullScreenUnitId = paramOrEmpty(params, "admob_fullscreen");
    m_name = "Admob";
    TQNativeBridge::callStaticVoidMethodWithString(kBridgeClass, "init", m_bannerUnitId.c_str(),
                                                   m_fullScreenUnitId.c_str());
}

void AdsAdmob::showBannerAd(BannerPostion position) {
    // The Java method takes two strings; the second is only a filler.
    TQNativeBridge::callStaticVoidMethodWithString(
        kBridgeClass, "showBanner", position == BANNER_BOTTOM ? "BOTTOM" : "TOP", "unuse");
}

bool AdsAdmob::showFullScreenAd() {
    // False sends TQAdsManager on to another full-screen provider.
    return TQNativeBridge::callStaticBoolMethod(kBridgeClass, "showFullscreenAd");
}

void AdsChartBoost::initPlugin(std::map<std::string, std::string>& params) {
    m_appId = paramOrEmpty(params, "chartboost_appid");
    m_appSignature = paramOrEmpty(params, "chartboost_signature");
    m_name = "ChartBoost";
    CallHelper::helperCallStaticVoidMethodWithString("init", m_appId.c_str(),
                                                     m_appSignature.c_str());
}

bool AdsChartBoost::showFullScreenAd() {
    return CallHelper::helperCallStaticBooleanMethod("showFullscreenAd");
}

void AdsChartBoost::showRewardVedioAd() {
    CallHelper::helperCallStaticVoidMethod("showRewardVedioAd");
}

} // namespace TQAds
