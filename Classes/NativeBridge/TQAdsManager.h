#pragma once

#include "Classes/NativeBridge/TQAds.h"

#include <map>
#include <string>
#include <vector>

// Owns the ad providers and picks one per request at random, weighted by the providers'
// weights. A full-screen request a provider cannot fill falls through to another provider.
class TQAdsManager {
public:
    enum class AdKind { BANNER, FULL_SCREEN, REWARD_VIDEO };

    static TQAdsManager* getInstance();

    // Creates the providers whose two keys are both present (AdMob, then Chartboost).
    void initPlugin(std::map<std::string, std::string>& params);
    void showBannerAds(TQAds::BannerPostion position);
    void showInterstitialAds();
    void initInterstitialAds() {}

    // The manager owns what it is given; the list order is the order of the weighted walk.
    void addProvider(TQAds::AdsBase* provider);
    const std::vector<TQAds::AdsBase*>& getProviders() const { return m_providers; }

    // The weighted choice among the providers of `kind` not in `used`, with lrand48.
    TQAds::AdsBase* getRandomProvider(AdKind kind, const std::vector<TQAds::AdsBase*>& used) const;
    // The same choice for a given draw in [0, 2^31) (lrand48's range).
    static TQAds::AdsBase* chooseProvider(const std::vector<TQAds::AdsBase*>& providers,
                                          AdKind kind, const std::vector<TQAds::AdsBase*>& used,
                                          long draw);
    static bool implementsKind(const TQAds::AdsBase* provider, AdKind kind);

private:
    TQAdsManager() = default;
    ~TQAdsManager();

    std::vector<TQAds::AdsBase*> m_providers;
};
