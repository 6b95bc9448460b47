#include "game/progress/DailySign.h"
#include "Classes/TQDate.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/textures/Texture2D.h"
#include "game/progress/CoinManager.h"
#include "tests/screens/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 5 March 2024 09:07:03 UTC; the test clock runs at UTC+0.
constexpr std::int64_t kFirstStart = 1709629623;
constexpr std::int64_t kDay = 86400;

class DailySignTest : public WindowFixture {
protected:
    void SetUp() override {
        // The clock first, so the fixture's start reads the test clock's zone.
        m_clock = engine::installTestClock(kFirstStart, 0);
        WindowFixture::SetUp();
        startAt(kFirstStart);
        setWallet(0, 0, 5);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        engine::setClock(nullptr);
    }

    // A new run of the game at `seconds`: the game start time is read again.
    void startAt(std::int64_t seconds) {
        m_clock->setTime(seconds);
        TQDate::getInstance()->initDate();
    }

    DailySign* openSign() {
        DailySign* window = DailySign::create();
        open(window);
        return window;
    }

    // Opens the window, taps sign and returns the coins it paid.
    int signOnce() {
        int before = CoinManager::getInstance()->getCurrentCoin();
        DailySign* window = openSign();
        tapButton(window, "SignButton");
        step();
        window->closeWindow();
        finishClosing();
        return CoinManager::getInstance()->getCurrentCoin() - before;
    }

    bool visible(TQWindow* window, int day, const char* sprite) {
        engine::Node* panel = child(window, "Day" + std::to_string(day) + "Panel");
        engine::Node* node = panel ? UIUtils::seekNodeByName(panel, sprite) : nullptr;
        EXPECT_NE(node, nullptr) << day << " " << sprite;
        return node && node->isVisible();
    }

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

    engine::TestClock* m_clock = nullptr;
};

TEST_F(DailySignTest, FirstSignInPaysDayOneAndSavesTheStartTime) {
    DailySign* window = openSign();
    EXPECT_EQ(window->getSignDay(), 0);
    EXPECT_FALSE(window->isSignedToday());
    EXPECT_TRUE(visible(window, 1, "SigningSprite"));
    EXPECT_FALSE(visible(window, 1, "SignedSprite"));
    EXPECT_TRUE(visible(window, 2, "UnsignSprite"));
    // Today stands out from the days to come: it is the reward Collect gives.
    const auto picture = [&](int day, const char* name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(
            UIUtils::seekNodeByName(child(window, "Day" + std::to_string(day) + "Panel"), name));
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
    };
    EXPECT_NE(picture(1, "SigningSprite"), picture(2, "UnsignSprite"));

    m_clock->setTime(kFirstStart + 600); // the player taps ten minutes later
    tapButton(window, "SignButton");
    step();

    EXPECT_EQ(CoinManager::getInstance()->getCurrentCoin(), 200);
    EXPECT_TRUE(isShowing(window));
    EXPECT_TRUE(visible(window, 1, "SignedSprite"));
    EXPECT_EQ(store()->getStringForKey("last_sign"), "2024/3/5 9:7:3");
    EXPECT_EQ(store()->getIntegerForKey("last_sign_day", -1), 0);
    EXPECT_EQ(m_events, std::vector<std::string>{"DailySign Day=0"});
}

TEST_F(DailySignTest, ConsecutiveDaysClimbTheLadderAndStartAgainAfterDaySeven) {
    std::vector<int> paid;
    for (int day = 0; day < 8; ++day) {
        // Late one day, early the next: calendar days count, not 24-hour spans.
        startAt(kFirstStart + day * kDay + (day % 2 ? 14 : -9) * 3600);
        paid.push_back(signOnce());
    }
    EXPECT_EQ(paid, (std::vector<int>{200, 200, 200, 500, 500, 800, 1500, 200}));
}

TEST_F(DailySignTest, AMissedDaySendsThePlayerBackToDayOne) {
    for (int day = 0; day < 4; ++day) {
        startAt(kFirstStart + day * kDay);
        signOnce();
    }
    startAt(kFirstStart + 5 * kDay);
    DailySign* window = openSign();
    EXPECT_EQ(window->getSignDay(), 0);
    EXPECT_FALSE(window->isSignedToday());
    EXPECT_TRUE(visible(window, 4, "UnsignSprite"));
}

TEST_F(DailySignTest, SignedTodayTheButtonOnlyClosesTheWindow) {
    EXPECT_EQ(signOnce(), 200);
    // Again in the same run, and in a later run the same day or with the clock set back.
    for (std::int64_t start : {kFirstStart, kFirstStart + 3600, kFirstStart - 3 * kDay}) {
        startAt(start);
        DailySign* window = openSign();
        EXPECT_TRUE(window->isSignedToday()) << start;
        EXPECT_TRUE(visible(window, 1, "SignedSprite"));
        tapButton(window, "SignButton");
        finishClosing();
        EXPECT_FALSE(isShowing(window)) << start;
    }
    EXPECT_EQ(CoinManager::getInstance()->getCurrentCoin(), 200);
    EXPECT_EQ(store()->getIntegerForKey("last_sign_day", -1), 0);
}

} // namespace
