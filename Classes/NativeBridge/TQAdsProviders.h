#pragma once

#include "Classes/NativeBridge/TQAds.h"

namespace TQAds {

// The first ad network: banner and full-screen ads ("com/brisvelutil/ads/AdmobBridge").
class AdsAdmob : public AdsBase, public AdsBanner, public AdsFullScreen {
public:
    static constexpr const char* kBridgeClass = "com/brisvelutil/ads/AdmobBridge";

    // Unit ids from "admob_banner" and "admob_fullscreen".
    void initPlugin(std::map<std::string, std::string>& params) override;
    void hideAds() override {}
    void showBannerAd(BannerPostion position) override;
    void hideBannerAd() override {}
    bool showFullScreenAd() override;

private:
    std::string m_bannerUnitId;
    std::string m_fullScreenUnitId;
};

// The second ad network: full-screen ads and rewarded videos, reached through CallHelper.
class AdsChartBoost : public AdsBase, public AdsFullScreen, public AdsRewardVedio {
public:
    // App id and signature from "chartboost_appid" and "chartboost_signature".
    void initPlugin(std::map<std::string, std::string>& params) override;
    void hideAds() override {}
    bool showFullScreenAd() override;
    void showRewardVedioAd() override;

private:
    std::string m_appId;
    std::string m_appSignature;
};

} // namespace TQAds
