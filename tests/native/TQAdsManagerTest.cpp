/*
 * Checks how the ads manager picks a provider by weight, hands a refused request on, and builds
 * providers from keys. The fakes write what they were asked into a vector owned by the test, while
 * the fixture's log sink gathers the log lines. A test adds providers, makes requests through the
 * manager and compares these records. The random generator is seeded before each test, so tests
 * that count random picks are repeatable.
 */
#include "Classes/NativeBridge/TQAdsManager.h"
#include "Classes/NativeBridge/TQAdsProviders.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A full-screen provider that counts the requests it gets and fills them or not.
class FakeFullScreen : public TQAds::AdsBase, public TQAds::AdsFullScreen {
public:
    // The name and weight belong to the base class, so they are assigned in the body. `asked` is
    // kept by reference and must outlive the last request.
    FakeFullScreen(const char* name, int weight, bool fills, std::vector<std::string>& asked)
        : m_fills(fills), m_asked(asked) {
        m_name = name;
        m_weight = weight;
    }
    void initPlugin(std::map<std::string, std::string>&) override {}
    void hideAds() override {}
    bool showFullScreenAd() override {
        // Recorded before the answer is given, so a refused request leaves its mark too.
        m_asked.push_back(m_name);
        return m_fills;
    }

private:
    bool m_fills;
    std::vector<std::string>& m_asked;
};

class FakeBanner : public TQAds::AdsBase, public TQAds::AdsBanner {
public:
    explicit FakeBanner(std::vector<int>& positions) : m_positions(positions) { m_name = "Banner"; }
    void initPlugin(std::map<std::string, std::string>&) override {}
    void hideAds() override {}
    void showBannerAd(TQAds::BannerPostion position) override { m_positions.push_back(position); }
    void hideBannerAd() override {}

private:
    std::vector<int>& m_positions;
};

class TQAdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        srand48(20240601);
        // The sink captures the fixture, which gtest destroys after each test, so TearDown has to
        // replace it before then.
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override { engine::setLogSink({}); }
    static TQAdsManager* manager() { return TQAdsManager::getInstance(); }
    FakeFullScreen* addFullScreen(const char* name, int weight, bool fills) {
        auto* provider = new FakeFullScreen(name, weight, fills, m_asked);
        manager()->addProvider(provider);
        return provider;
    }
    int logCount(const std::string& line) const {
        return static_cast<int>(std::count(m_log.begin(), m_log.end(), line));
    }

    std::vector<std::string> m_asked;
    std::vector<std::string> m_log;
};

TEST_F(TQAdsManagerTest, EqualWeightsSplitFirstChoicesAboutEvenly) {
    TQAds::AdsBase* first = addFullScreen("A", 1, true);
    addFullScreen("B", 1, true);
    const int draws = 20000;
    int firstChosen = 0;
    for (int i = 0; i < draws; ++i) {
        firstChosen += manager()->getRandomProvider(TQAdsManager::AdKind::FULL_SCREEN, {}) == first;
    }
    // With 20000 draws the expected count is 10000 and the tolerance 400. The standard deviation
    // is about 71, so an even split stays well inside it.
    EXPECT_NEAR(firstChosen, draws / 2, draws / 50);
}

TEST_F(TQAdsManagerTest, WeightZeroIsNeverChosen) {
    addFullScreen("Zero", 0, true);
    TQAds::AdsBase* positive = addFullScreen("One", 1, true);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(manager()->getRandomProvider(TQAdsManager::AdKind::FULL_SCREEN, {}), positive);
    }
    // Not even for the smallest draw, where the weight-0 provider stands first in the walk.
    EXPECT_EQ(TQAdsManager::chooseProvider(manager()->getProviders(),
                                           TQAdsManager::AdKind::FULL_SCREEN, {}, 0),
              positive);
}

TEST_F(TQAdsManagerTest, DrawsMapOntoWeightsInListOrder) {
    TQAds::AdsBase* light = addFullScreen("Light", 1, true);
    TQAds::AdsBase* heavy = addFullScreen("Heavy", 3, true);
    // This is 2^31, one above the largest value lrand48 returns. With weights 1 and 3, the first
    // quarter of it, up to 536870912, belongs to Light and the rest to Heavy.
    const long span = 2147483648L; // lrand48's range
    struct Case {
        long draw;
        TQAds::AdsBase* expected;
    };
    // The margin of 4096 around the boundary is far wider than float rounding there, where
    // neighbouring values are at most 64 apart. As a float, span - 1 rounds up to span itself, so
    // the last case also tests the very top of the range.
    const Case cases[] = {
        {0, light},
        {span / 4 - 4096, light},
        {span / 4 + 4096, heavy}, // the draw is taken as float
        {span - 1, heavy},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TQAdsManager::chooseProvider(manager()->getProviders(),
                                               TQAdsManager::AdKind::FULL_SCREEN, {}, c.draw),
                  c.expected)
            << "draw " << c.draw;
    }
    // A provider already tried is out of the walk; the kind must match.
    EXPECT_EQ(TQAdsManager::chooseProvider(manager()->getProviders(),
                                           TQAdsManager::AdKind::FULL_SCREEN, {heavy}, span - 1),
              light);
    EXPECT_EQ(TQAdsManager::chooseProvider(manager()->getProviders(), TQAdsManager::AdKind::BANNER,
                                           {}, 0),
              nullptr);
}

TEST_F(TQAdsManagerTest, RefusedFullScreenFallsThroughToTheOtherProvider) {
    addFullScreen("Refuses", 1, false);
    addFullScreen("Fills", 1, true);
    int refusedFirst = 0;
    for (int call = 0; call < 200; ++call) {
        m_asked.clear();
        manager()->showInterstitialAds();
        ASSERT_FALSE(m_asked.empty());
        // A filled request ends the search, so the provider that fills is the last one asked,
        // whether it was drawn first or second.
        EXPECT_EQ(m_asked.back(), "Fills");
        if (m_asked.size() == 2) {
            EXPECT_EQ(m_asked.front(), "Refuses");
            ++refusedFirst;
        } else {
            EXPECT_EQ(m_asked.size(), 1u);
        }
    }
    // Equal weights put Refuses first in about 100 of 200 calls. The standard deviation is near 7,
    // so the limits leave more than five deviations on each side.
    EXPECT_GT(refusedFirst, 60);
    EXPECT_LT(refusedFirst, 140);
}

TEST_F(TQAdsManagerTest, EveryProviderIsAskedOnceWhenAllRefuse) {
    addFullScreen("A", 1, false);
    addFullScreen("B", 2, false);
    addFullScreen("C", 1, false);
    manager()->showInterstitialAds();
    // The order of asking is random, so the names are sorted first. A provider asked twice would
    // still show as a fourth entry.
    std::sort(m_asked.begin(), m_asked.end());
    EXPECT_EQ(m_asked, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(logCount("*****use another fullscreen ad******"), 3);
    EXPECT_EQ(logCount("********Used Size > 0********"), 3);
    EXPECT_EQ(logCount("********Used Size > 0  END********"), 3);
}

TEST_F(TQAdsManagerTest, WithoutProvidersRequestsOnlyLog) {
    manager()->showBannerAds(TQAds::BANNER_BOTTOM);
    manager()->showInterstitialAds();
    EXPECT_EQ(logCount("********Enter Show Banner Ad!*********"), 1);
    EXPECT_EQ(logCount("********Show Banner Ad!*********"), 1);
    // The total shows that the interstitial request logs nothing when there is no provider.
    EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(TQAdsManagerTest, BannerGoesToABannerProviderOnly) {
    std::vector<int> positions;
    addFullScreen("FullScreenOnly", 5, true);
    manager()->addProvider(new FakeBanner(positions));
    manager()->showBannerAds(TQAds::BANNER_BOTTOM);
    manager()->showBannerAds(TQAds::BANNER_TOP);
    EXPECT_EQ(positions, (std::vector<int>{TQAds::BANNER_BOTTOM, TQAds::BANNER_TOP}));
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(TQAdsManagerTest, ProvidersAreCreatedOnlyWhenBothOfTheirKeysArePresent) {
    struct Case {
        std::map<std::string, std::string> params;
        std::vector<std::string> names;
    };
    // An empty value still counts as present: the last case has both Admob keys empty and yet
    // expects the provider. That case must stay last, because the request after the loop needs
    // both providers in the manager.
    const std::vector<Case> cases = {
        {{{"admob_banner", "b"}, {"admob_fullscreen", "f"}}, {"Admob"}},
        {{{"admob_banner", "b"}}, {}},
        {{{"chartboost_appid", "a"}, {"chartboost_signature", "s"}}, {"ChartBoost"}},
        {{{"admob_banner", ""},
          {"admob_fullscreen", ""},
          {"chartboost_appid", "a"},
          {"chartboost_signature", "s"}},
         {"Admob", "ChartBoost"}},
    };
    for (const Case& c : cases) {
        engine::destroySingletons(); // each case starts from a manager without providers
        std::map<std::string, std::string> params = c.params;
        manager()->initPlugin(params);
        std::vector<std::string> names;
        for (TQAds::AdsBase* provider : manager()->getProviders()) {
            names.push_back(provider->getName());
            EXPECT_EQ(provider->getWeight(), 1);
        }
        EXPECT_EQ(names, c.names);
    }
    // Without a host both real providers refuse, so a full-screen request tries each once.
    m_log.clear();
    manager()->showInterstitialAds();
    EXPECT_EQ(logCount("*******Admob, SHOW*******"), 1);
    EXPECT_EQ(logCount("*******ChartBoost, SHOW*******"), 1);
}

} // namespace
