/*
 * Keeps the list of ad providers and decides which one serves each request. Start-up and
 * addProvider fill the list; a request then goes through getRandomProvider, which draws a random
 * number and lets chooseProvider walk the list by weight, and the chosen provider is cast to the
 * interface of its ad kind. A full-screen request repeats the draw without the providers that
 * failed, until one shows an ad or none remain.
 */
#include "Classes/NativeBridge/TQAdsManager.h"

#include "Classes/NativeBridge/TQAdsProviders.h"
#include "engine/base/Log.h"
#include "engine/base/Singletons.h"

#include <algorithm>
#include <cstdlib>

namespace {
engine::Singleton<TQAdsManager> s_instance;
} // namespace

TQAdsManager* TQAdsManager::getInstance() {
    return s_instance.get([] { return new TQAdsManager(); },
                          [](TQAdsManager* instance) { delete instance; });
}

void TQAdsManager::initPlugin(std::map<std::string, std::string>& params) {
    // Each provider is set up before it joins the list here, and the equal weights of 1 give both
    // the same chance at full-screen ads.
    if (params.count("admob_banner") && params.count("admob_fullscreen")) {
        auto* admob = new TQAds::AdsAdmob();
        admob->setWeight(1);
        admob->initPlugin(params);
        m_providers.push_back(admob);
    }
    if (params.count("chartboost_appid") && params.count("chartboost_signature")) {
        auto* chartboost = new TQAds::AdsChartBoost();
        chartboost->setWeight(1);
        chartboost->initPlugin(params);
        m_providers.push_back(chartboost);
    }
}

void TQAdsManager::addProvider(TQAds::AdsBase* provider) {
    if (provider) {
        m_providers.push_back(provider);
    }
}

TQAdsManager::~TQAdsManager() {
    for (TQAds::AdsBase* provider : m_providers) {
        delete provider;
    }
    m_providers.clear();
}

// The cast asks the object itself which interfaces it implements, so a new provider needs no
// registration per kind; null gives false.
bool TQAdsManager::implementsKind(const TQAds::AdsBase* provider, AdKind kind) {
    switch (kind) {
    case AdKind::BANNER:
        return dynamic_cast<const TQAds::AdsBanner*>(provider) != nullptr;
    case AdKind::FULL_SCREEN:
        return dynamic_cast<const TQAds::AdsFullScreen*>(provider) != nullptr;
    case AdKind::REWARD_VIDEO:
        return dynamic_cast<const TQAds::AdsRewardVedio*>(provider) != nullptr;
    }
    return false;
}

TQAds::AdsBase* TQAdsManager::chooseProvider(const std::vector<TQAds::AdsBase*>& providers,
                                             AdKind kind, const std::vector<TQAds::AdsBase*>& used,
                                             long draw) {
    // Providers of weight 0 (or less) are never eligible: a zero draw would otherwise pick a
    // weight-0 provider that stands first in the list.
    auto eligible = [&](const TQAds::AdsBase* provider) {
        return provider && provider->getWeight() > 0 && implementsKind(provider, kind) &&
               std::find(used.begin(), used.end(), provider) == used.end();
    };
    float total = 0;
    for (const TQAds::AdsBase* provider : providers) {
        if (eligible(provider)) {
            total += static_cast<float>(provider->getWeight());
        }
    }
    // Nothing is eligible; returning here also keeps a zero total out of the division below.
    if (total <= 0) {
        return nullptr;
    }
    // Scales the draw to the total weight. With two providers of weight 1 the total is 2: a draw
    // of 1073741824 gives 1.0, the first weight brings it to 0 and the first provider wins;
    // 1610612736 gives 1.5, leaves 0.5 after the first and goes to the second.
    float r = static_cast<float>(draw) / (2147483648.0f / total);
    TQAds::AdsBase* last = nullptr;
    for (TQAds::AdsBase* provider : providers) {
        if (!eligible(provider)) {
            continue;
        }
        last = provider;
        r -= static_cast<float>(provider->getWeight());
        if (r <= 0) {
            return provider;
        }
    }
    // Rounding can leave a sliver above zero after the last weight; that draw is the last's.
    return last;
}

TQAds::AdsBase* TQAdsManager::getRandomProvider(AdKind kind,
                                                const std::vector<TQAds::AdsBase*>& used) const {
    if (!used.empty()) {
        engine::log("********Used Size > 0********");
    }
    TQAds::AdsBase* chosen = chooseProvider(m_providers, kind, used, lrand48());
    if (!used.empty()) {
        engine::log("********Used Size > 0  END********");
    }
    return chosen;
}

void TQAdsManager::showBannerAds(TQAds::BannerPostion position) {
    engine::log("********Enter Show Banner Ad!*********");
    engine::log("********Show Banner Ad!*********");
    TQAds::AdsBase* provider = getRandomProvider(AdKind::BANNER, {});
    // Casting a null provider gives null, so without a banner provider nothing happens.
    if (auto* banner = dynamic_cast<TQAds::AdsBanner*>(provider)) {
        banner->showBannerAd(position);
    }
}

void TQAdsManager::showInterstitialAds() {
    std::vector<TQAds::AdsBase*> used;
    TQAds::AdsBase* provider = getRandomProvider(AdKind::FULL_SCREEN, used);
    // Ends because a provider that fails joins `used` and is no longer eligible, so none is asked
    // twice in one request.
    while (provider) {
        engine::log("*******%s, SHOW*******", provider->getName().c_str());
        auto* fullScreen = dynamic_cast<TQAds::AdsFullScreen*>(provider);
        if (fullScreen && fullScreen->showFullScreenAd()) {
            return;
        }
        engine::log("*****use another fullscreen ad******");
        used.push_back(provider);
        provider = getRandomProvider(AdKind::FULL_SCREEN, used);
    }
}
