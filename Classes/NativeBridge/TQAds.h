#pragma once

#include <map>
#include <string>

namespace TQAds {

enum BannerPostion {
    BANNER_TOP = 0,
    BANNER_BOTTOM = 1, // any other value means the top
};

// An ad provider (one ad network). Each provider also implements the ad kinds it serves.
class AdsBase {
public:
    virtual ~AdsBase() = default;
    virtual void initPlugin(std::map<std::string, std::string>& params) = 0;
    virtual void hideAds() = 0;
    virtual int getWeight() const { return m_weight; }
    virtual void setWeight(int weight) { m_weight = weight; }
    const std::string& getName() const { return m_name; }

protected:
    std::string m_name;
    int m_weight = 1;
};

class AdsBanner {
public:
    virtual ~AdsBanner() = default;
    virtual void showBannerAd(BannerPostion position) = 0;
    virtual void hideBannerAd() = 0;
};

class AdsFullScreen {
public:
    virtual ~AdsFullScreen() = default;
    // True when an ad was shown.
    virtual bool showFullScreenAd() = 0;
    virtual void reRequestFullScreenAd() {}
};

class AdsRewardVedio {
public:
    virtual ~AdsRewardVedio() = default;
    virtual void showRewardVedioAd() = 0;
    virtual void reRequestVedio() {}
};

// Reads a key of the provider settings; absent keys read as "".
inline std::string paramOrEmpty(const std::map<std::string, std::string>& params, const char* key) {
    auto found = params.find(key);
    return found != params.end() ? found->second : std::string();
}

} // namespace TQAds
