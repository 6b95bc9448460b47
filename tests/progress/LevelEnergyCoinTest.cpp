/*
 * Exercises the rules for finished levels, for recovering and spending energy, and for currency
 * changes at their limits. The level tests fill LevelManager directly and count saves through
 * their own call-back, while the energy and coin tests begin with startGame and watch m_flushes
 * and the stored keys. Energy depends on the gap between m_clock and the last recovery time, at
 * 540 seconds a point.
 */
#include "tests/progress/ProgressFixture.h"

using progress_test::kNow;
using progress_test::ProgressTest;

namespace {

// Level progress filled as the data manager would, with a save counter as the call-back.
struct LevelCase {
    const char* name;
    int unlocked;
    int level, bestStars, bestScore; // what level `level` already holds
    int score, stars;                // the finished run
    int expectUnlocked, expectStars, expectScore;
    bool expectSave;
};

} // namespace

TEST_F(ProgressTest, FinishLevelRecordsBestValuesAndUnlocks) {
    // Stars and score are kept as separate bests, so 900 points with 3 stars after 1500 with 2
    // gives 3 stars and 1500 points. Equalling both saves nothing. Finishing level 200 unlocks
    // 201, which has no level behind it.
    const LevelCase cases[] = {
        {"newest level", 5, 5, 0, 0, 1200, 2, 6, 2, 1200, true},
        {"more stars, lower score", 6, 3, 2, 1500, 900, 3, 6, 3, 1500, true},
        {"higher score, fewer stars", 6, 3, 2, 1500, 1600, 1, 6, 2, 1600, true},
        {"no improvement", 6, 3, 2, 1500, 1500, 2, 6, 2, 1500, false},
        {"last level", 200, 200, 0, 0, 10, 1, 201, 1, 10, true},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> stars(200, 1), scores(200, 100);
        stars[c.level - 1] = c.bestStars;
        scores[c.level - 1] = c.bestScore;
        levels()->reset();
        levels()->initLevelData(c.unlocked, stars, scores);
        int saves = 0;
        levels()->setSaveCallback([&saves] { ++saves; });

        levels()->finishLevel(c.score, c.stars, c.level);
        EXPECT_EQ(levels()->getUnlockedMaxLevel(), c.expectUnlocked);
        EXPECT_EQ(levels()->getBestStars()[c.level - 1], c.expectStars);
        EXPECT_EQ(levels()->getBestScores()[c.level - 1], c.expectScore);
        EXPECT_EQ(saves, c.expectSave ? 1 : 0);
        // A run that unlocks a level turns this false, as 5 to 6 does; a replay that unlocks
        // nothing leaves it true.
        EXPECT_EQ(levels()->isUnlockShown(), c.unlocked == c.expectUnlocked);
    }
}

TEST_F(ProgressTest, FinishLevelUsesTheLevelBeingPlayedAndIgnoresLevelsOutsideTheLists) {
    levels()->initLevelData(4, std::vector<int>(200, 0), std::vector<int>(200, 0));
    int saves = 0;
    levels()->setSaveCallback([&saves] { ++saves; });
    levels()->setCurrPlayLevel(4);
    levels()->finishLevel(300, 2);
    EXPECT_EQ(levels()->getUnlockedMaxLevel(), 5);
    EXPECT_EQ(levels()->getLevelStarNum(4), 2);
    // Level n sits at index n - 1, so 0 would read before the list and 201 past its 200 entries;
    // both are turned away without a save.
    for (int level : {0, -5, 201, 1000}) {
        levels()->finishLevel(999, 3, level);
    }
    EXPECT_EQ(saves, 1);
}

TEST_F(ProgressTest, BestValuesReadZeroAtAndAboveTheNewestLevel) {
    std::vector<int> stars(200, 3), scores(200, 700);
    // The lists hold 3 and 700 for all 200 levels, yet level 5 reads as zero because it is the
    // newest. The unlock number decides, so 201 makes level 200 readable.
    levels()->initLevelData(5, stars, scores);
    EXPECT_EQ(levels()->getLevelStarNum(4), 3);
    EXPECT_EQ(levels()->getLevelBestScore(4), 700);
    for (int level : {5, 6, 200, 0, -1, 201}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(levels()->getLevelStarNum(level), 0);
        EXPECT_EQ(levels()->getLevelBestScore(level), 0);
    }
    levels()->initLevelData(201, stars, scores);
    EXPECT_EQ(levels()->getLevelStarNum(200), 3);
    EXPECT_EQ(levels()->getLevelBestScore(200), 700);
}

TEST_F(ProgressTest, EnergyRecoveryCreditsWholeIntervalsAndKeepsTheRemainder) {
    startGame();
    energy()->setPower(3);
    // 1200 seconds hold two intervals of 540 with 120 left over. Two points are credited, the
    // saved time moves on by 1080 to kNow - 120, and the 120 is returned, so no waiting time is
    // lost.
    energy()->setLastRecoveryTime(static_cast<int>(kNow - 1200));
    EXPECT_EQ(energy()->checkPowerRecovery(), 120);
    EXPECT_EQ(energy()->getPower(), 5);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow - 120);
    EXPECT_EQ(m_flushes, 1);
    EXPECT_EQ(store()->getIntegerForKey("game_power"), 5);
    EXPECT_EQ(store()->getIntegerForKey("last_power_recovery_time"), kNow - 120);

    // Nothing to credit: nothing saved.
    m_clock->advance(100);
    EXPECT_EQ(energy()->checkPowerRecovery(), 220);
    EXPECT_EQ(m_flushes, 1);
}

TEST_F(ProgressTest, RecoveryWithAnOwnCallBackRunsItInsteadOfTheSave) {
    startGame();
    struct Window {
        int saves = 0;
        void save() { ++saves; }
    } window;
    energy()->setPower(1);
    energy()->setLastRecoveryTime(static_cast<int>(kNow - 600));
    EXPECT_EQ(energy()->checkPowerRecovery(&window, &Window::save), 60);
    EXPECT_EQ(window.saves, 1);
    EXPECT_EQ(energy()->getPower(), 2);
    EXPECT_EQ(m_flushes, 0);

    // The 60 seconds left over plus 540 more give one further point. With a null object neither
    // its method nor the normal save runs, so the point exists in memory alone.
    m_clock->advance(540);
    energy()->checkPowerRecovery(static_cast<Window*>(nullptr), &Window::save);
    EXPECT_EQ(energy()->getPower(), 3); // credited, saved by nobody
    EXPECT_EQ(m_flushes, 0);
}

TEST_F(ProgressTest, EnergyRecoveryStopsAtTheMaximumAndRestartsTheClock) {
    startGame();
    energy()->setPower(7);
    // 10000 seconds would pay 18 points, but one fills the bar. The rest is dropped, remainder
    // included, and the time is set to now, so a full bar stores no credit for later.
    energy()->setLastRecoveryTime(static_cast<int>(kNow - 10000));
    energy()->checkPowerRecovery();
    EXPECT_EQ(energy()->getPower(), 8);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow);

    // A recovery time decades old must not overflow.
    energy()->setPower(0);
    // For a kNow above zero the elapsed time exceeds 2147483648 seconds, so the subtraction needs
    // a type wider than 32 bits.
    energy()->setLastRecoveryTime(INT32_MIN);
    energy()->checkPowerRecovery();
    EXPECT_EQ(energy()->getPower(), 8);
}

TEST_F(ProgressTest, ClockSetBackwardsCreditsNothing) {
    startGame();
    energy()->setPower(2);
    energy()->setLastRecoveryTime(static_cast<int>(kNow + 3000));
    EXPECT_LT(energy()->checkPowerRecovery(), 0);
    EXPECT_EQ(energy()->getPower(), 2);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow + 3000);
    EXPECT_EQ(m_flushes, 0);
    m_clock->setTime(kNow + 3000 + 540);
    energy()->checkPowerRecovery();
    EXPECT_EQ(energy()->getPower(), 3);
}

TEST_F(ProgressTest, SpendingEnergy) {
    startGame();
    // Full bar: the clock restarts, so the next point needs the whole interval.
    energy()->setLastRecoveryTime(static_cast<int>(kNow - 5000));
    EXPECT_TRUE(energy()->costPower(1));
    EXPECT_EQ(energy()->getPower(), 7);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow);
    EXPECT_EQ(m_flushes, 0); // spending does not save
    m_clock->advance(539);
    energy()->checkPowerRecovery();
    EXPECT_EQ(energy()->getPower(), 7);
    m_clock->advance(1);
    energy()->checkPowerRecovery();
    EXPECT_EQ(energy()->getPower(), 8);

    // Empty bar: refused until an interval has run.
    energy()->setPower(0);
    energy()->setLastRecoveryTime(static_cast<int>(kNow));
    // costPower credits recovered points before it decides: at 539 seconds there is nothing to
    // spend, at 540 the new point arrives and is spent at once, which leaves 0.
    m_clock->setTime(kNow + 539);
    EXPECT_FALSE(energy()->costPower(1));
    m_clock->setTime(kNow + 540);
    EXPECT_TRUE(energy()->costPower(1));
    EXPECT_EQ(energy()->getPower(), 0);

    // Adding at full keeps the maximum and restarts the clock.
    energy()->setPower(8);
    energy()->setLastRecoveryTime(static_cast<int>(kNow - 100));
    energy()->addPower(1);
    EXPECT_EQ(energy()->getPower(), 8);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow + 540);
}

TEST_F(ProgressTest, RefusedCurrencyChangesSaveNothing) {
    startGame();
    coins()->initGemAmount(100);
    EXPECT_FALSE(coins()->changeGemAmount(-150, -1));
    EXPECT_EQ(coins()->getCurrentGem(), 100);
    EXPECT_EQ(m_flushes, 0);
    EXPECT_FALSE(store()->hasKey("game_gem"));

    coins()->initGemAmount(150);
    EXPECT_TRUE(coins()->changeGemAmount(-150, -1));
    EXPECT_EQ(coins()->getCurrentGem(), 0);
    EXPECT_EQ(m_flushes, 1);
    EXPECT_EQ(store()->getIntegerForKey("game_gem", -1), 0);

    coins()->initCoinAmount(INT32_MAX - 5);
    EXPECT_FALSE(coins()->changeCoinAmount(10, -1)); // would overflow
    EXPECT_EQ(coins()->getCurrentCoin(), INT32_MAX - 5);
    EXPECT_EQ(m_flushes, 1);
}

TEST_F(ProgressTest, SavePowerAndCoinWritesAllFiveValues) {
    startGame();
    coins()->initCoinAmount(12);
    coins()->initGemAmount(3);
    energy()->setPower(6);
    data()->savePowerAndCoin();
    EXPECT_EQ(m_flushes, 1);
    // Loading again takes the values from the store, so a coin, gem or power value left out of the
    // save would come back as its default.
    startGame();
    EXPECT_EQ(coins()->getCurrentCoin(), 12);
    EXPECT_EQ(coins()->getCurrentGem(), 3);
    EXPECT_EQ(energy()->getPower(), 6);
    EXPECT_EQ(energy()->getMaxPower(), 8);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow);
}
