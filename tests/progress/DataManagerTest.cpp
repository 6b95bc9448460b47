/*
 * Checks how saved progress is loaded, defaulted, repaired and written back. The usual path is to
 * put raw values in the store, flush them, call startGame to drop the state in memory and load
 * again, then read the result through the managers. The flush has to come before startGame, or the
 * load would not see the values. m_flushes counts saves, while entriesText and LogCapture show
 * whether a load rewrote the store or reported a bad value.
 */
#include "tests/progress/ProgressFixture.h"

#include <functional>

using progress_test::kNow;
using progress_test::LogCapture;
using progress_test::ProgressTest;

namespace {

// The store's contents as text, to see that nothing was rewritten.
std::string entriesText() {
    std::string text;
    for (const auto& [key, value] : engine::KeyValueStore::getInstance()->entries()) {
        text +=
            key + "=" + engine::KeyValueStore::getInstance()->getStringForKey(key.c_str()) + ";";
    }
    return text;
}

} // namespace

// With an empty store the values read are defaults: a full bar of 8, level 1 open, one of each
// tool. Reading a default must not write it.
TEST_F(ProgressTest, FirstStartGivesTheDefaultsAndWritesNothing) {
    startGame();
    EXPECT_EQ(energy()->getPower(), 8);
    EXPECT_EQ(energy()->getMaxPower(), 8);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow);
    EXPECT_EQ(coins()->getCurrentCoin(), 0);
    EXPECT_EQ(coins()->getCurrentGem(), 0);
    EXPECT_EQ(levels()->getUnlockedMaxLevel(), 1);
    EXPECT_EQ(levels()->getBestStars(), std::vector<int>(200, 0));
    EXPECT_EQ(levels()->getBestScores(), std::vector<int>(200, 0));
    for (int tool = 0; tool < 6; ++tool) {
        EXPECT_EQ(data()->getToolHoldCount(tool), 1);
        EXPECT_FALSE(data()->getToolInfo(tool)->isNewShowed());
        EXPECT_FALSE(data()->getToolInfo(tool)->isChanged());
    }
    EXPECT_TRUE(audio()->isBackgroundMusicOn());
    EXPECT_TRUE(audio()->isSoundEffectOn());
    EXPECT_FALSE(data()->getIfHelpShowed(0, 1));
    EXPECT_EQ(m_flushes, 0);
    EXPECT_TRUE(store()->entries().empty());
}

TEST_F(ProgressTest, FinishingLevelOneSavesAllTwoHundredEntries) {
    startGame();
    levels()->finishLevel(500, 1, 1);
    EXPECT_EQ(m_flushes, 1);
    std::string stars = store()->getStringForKey("LevelStar");
    // A $$$ follows each entry, so the first two levels take eight characters, 1$$$ and 0$$$.
    EXPECT_EQ(stars.substr(0, 8), "1$$$0$$$");
    std::vector<int> list;
    data()->getVectorForKey("LevelStar", list, false);
    EXPECT_EQ(list.size(), 200u);
    EXPECT_EQ(store()->getIntegerForKey("UnlockLevelNum"), 2);
}

// Power 12 is cut to the stored maximum of 8, and the saved time is replaced as well, since a full
// bar has nothing to recover. The clock is moved on by 60 seconds so that the new time differs
// from kNow.
TEST_F(ProgressTest, StoredPowerAboveTheMaximumLoadsAsTheMaximumAndRestartsTheClock) {
    store()->setIntegerForKey("game_power", 12);
    store()->setIntegerForKey("game_max_power", 8);
    store()->setIntegerForKey("last_power_recovery_time", static_cast<int>(kNow - 5000));
    ASSERT_TRUE(store()->flush());
    m_clock->setTime(kNow + 60);
    startGame();
    EXPECT_EQ(energy()->getPower(), 8);
    EXPECT_EQ(energy()->getLastRecoveryTime(), kNow + 60);
}

TEST_F(ProgressTest, BadSavedValuesTakeTheDefaultLogTheKeyAndSpoilNothingElse) {
    // put writes the bad value raw, check runs after the load, and reason is the text that the log
    // must hold together with the quoted key.
    struct Case {
        const char* key;
        std::function<void()> put;
        std::function<void()> check;
        const char* reason;
    };
    // A list is repaired entry by entry: 1$$$x$$$3$$$ loads as 1, 0, 3, so a bad entry neither
    // shifts nor resets its neighbours. 99999999999 is all digits but exceeds 32 bits, so it
    // counts as not a number. A single value takes its own default.
    const std::vector<Case> cases = {
        {"LevelStar", [] { store()->setStringForKey("LevelStar", "1$$$x$$$3$$$"); },
         [] {
             EXPECT_EQ(levels()->getBestStars()[0], 1);
             EXPECT_EQ(levels()->getBestStars()[1], 0);
             EXPECT_EQ(levels()->getBestStars()[2], 3);
         },
         "not a number"},
        {"LevelScore", [] { store()->setStringForKey("LevelScore", "10$$$99999999999$$$7$$$"); },
         [] {
             EXPECT_EQ(levels()->getBestScores()[1], 0);
             EXPECT_EQ(levels()->getBestScores()[2], 7);
         },
         "not a number"},
        {"LevelStar", [] { store()->setStringForKey("LevelStar", "2$$$9$$$"); },
         [] { EXPECT_EQ(levels()->getBestStars()[1], 0); }, "outside 0..3"},
        {"UnlockLevelNum", [] { store()->setStringForKey("UnlockLevelNum", "lots"); },
         [] { EXPECT_EQ(levels()->getUnlockedMaxLevel(), 1); }, "not a 32-bit integer"},
        {"UnlockLevelNum", [] { store()->setIntegerForKey("UnlockLevelNum", 5000); },
         [] { EXPECT_EQ(levels()->getUnlockedMaxLevel(), 1); }, "outside 1..201"},
        {"game_coin", [] { store()->setIntegerForKey("game_coin", -40); },
         [] { EXPECT_EQ(coins()->getCurrentCoin(), 0); }, "outside"},
        {"game_max_power", [] { store()->setIntegerForKey("game_max_power", 0); },
         [] { EXPECT_EQ(energy()->getMaxPower(), 8); }, "outside"},
        {"tool_hold_2", [] { store()->setIntegerForKey("tool_hold_2", -3); },
         [] { EXPECT_EQ(data()->getToolHoldCount(2), 1); }, "outside"},
        {"last_power_recovery_time",
         [] { store()->setFloatForKey("last_power_recovery_time", 1.5f); },
         [] { EXPECT_EQ(energy()->getLastRecoveryTime(), kNow); }, "not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.reason);
        freshProcess();
        // The store keeps what earlier cases flushed. Without this, the bad star list of the first
        // case would still be loaded and logged in later ones.
        for (const char* key : {"LevelStar", "LevelScore", "UnlockLevelNum", "game_coin",
                                "game_max_power", "tool_hold_2", "last_power_recovery_time"}) {
            store()->deleteValueForKey(key);
        }
        // Two good values that differ from their defaults of 0 and 1, to show that one bad value
        // does not reset the rest.
        store()->setIntegerForKey("game_gem", 77);
        store()->setIntegerForKey("tool_hold_4", 5);
        c.put();
        ASSERT_TRUE(store()->flush());
        // Taken with the bad value in place: the load corrects what is in memory and leaves the
        // stored text alone.
        const std::string fileBefore = entriesText();
        LogCapture log;
        startGame();
        c.check();
        EXPECT_TRUE(log.contains(std::string("\"") + c.key + "\"", c.reason));
        EXPECT_EQ(coins()->getCurrentGem(), 77);
        EXPECT_EQ(data()->getToolHoldCount(4), 5);
        EXPECT_EQ(entriesText(), fileBefore); // loading rewrites nothing
    }
}

// The ends of the ranges belong to them: 201 is one past the 200 levels and means that level 200
// is finished, and a tool count of 0 is a real count, not a missing one.
TEST_F(ProgressTest, SavedValuesOnTheEdgesOfTheirRangeAreKept) {
    struct Case {
        const char* key;
        std::function<void()> put;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"UnlockLevelNum", [] { store()->setIntegerForKey("UnlockLevelNum", 201); },
         [] { EXPECT_EQ(levels()->getUnlockedMaxLevel(), 201); }},
        {"LevelStar", [] { store()->setStringForKey("LevelStar", "3$$$0$$$"); },
         [] {
             EXPECT_EQ(levels()->getBestStars()[0], 3);
             EXPECT_EQ(levels()->getBestStars()[1], 0);
         }},
        {"game_max_power", [] { store()->setIntegerForKey("game_max_power", 1); },
         [] { EXPECT_EQ(energy()->getMaxPower(), 1); }},
        {"tool_hold_2", [] { store()->setIntegerForKey("tool_hold_2", 1000000); },
         [] { EXPECT_EQ(data()->getToolHoldCount(2), 1000000); }},
        {"tool_hold_2", [] { store()->setIntegerForKey("tool_hold_2", 0); },
         [] { EXPECT_EQ(data()->getToolHoldCount(2), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        freshProcess();
        c.put();
        ASSERT_TRUE(store()->flush());
        LogCapture log;
        startGame();
        c.check();
        EXPECT_FALSE(log.contains("outside")) << "a value on the edge is in range";
    }
}

TEST_F(ProgressTest, StarListLongerThanTheLevelsIsKeptAsReadAndLogged) {
    std::string text;
    for (int i = 0; i < 250; ++i) {
        text += std::to_string(i % 4) + "$$$";
    }
    store()->setStringForKey("LevelStar", text);
    // Stars read as zero from the newest level on, so level 200 can be read back only with 201
    // unlocked. It sits at index 199, which holds 199 % 4 = 3.
    store()->setIntegerForKey("UnlockLevelNum", 201);
    ASSERT_TRUE(store()->flush());
    LogCapture log;
    startGame();
    EXPECT_TRUE(log.contains("\"LevelStar\"", "250 entries"));
    EXPECT_EQ(levels()->getBestStars().size(), 250u);
    EXPECT_EQ(levels()->getBestScores().size(), 200u);
    EXPECT_EQ(levels()->getLevelStarNum(200), 199 % 4);
    // Saving writes the list back as read; nothing is lost.
    levels()->finishLevel(10, 3, 200);
    // The finished run merely equals the stored 3 stars, but its score of 10 beats the 0 in the
    // score list, and that makes finishLevel save both lists.
    std::vector<int> saved;
    data()->getVectorForKey("LevelStar", saved, false);
    EXPECT_EQ(saved.size(), 250u);
}

TEST_F(ProgressTest, TutorialStepsComeFromTheBuiltInTable) {
    startGame();
    EXPECT_EQ(data()->getHelpCountByStage(1), 4);
    EXPECT_EQ(data()->getHelpCountByStage(7), 0);
    EXPECT_EQ(data()->getHelpCountByStage(11), 3);
    EXPECT_EQ(data()->getHelpCountByStage(99), 1);
    EXPECT_EQ(data()->getHelpCountByStage(100), 0);
    EXPECT_EQ(data()->getHelpInfo(4, 1), nullptr);
    EXPECT_EQ(data()->getHelpInfo(0, 7), nullptr);

    HELP_INFO* first = data()->getHelpInfo(0, 1);
    ASSERT_NE(first, nullptr);
    // Cells are numbered along rows of nine: 36 is column 0 of row 4, and 37 is the cell to its
    // right.
    EXPECT_EQ(first->cell, 36);
    EXPECT_EQ(first->moveDirection, 4);
    EXPECT_EQ(first->maskCell, 37);
    EXPECT_EQ(first->maskKind, 13);
    EXPECT_EQ(first->tipId, 0);
    EXPECT_EQ(first->tipPicture, -1);
    EXPECT_FALSE(first->showOkButton);

    // Level 11, second step: the row with tip 48.
    HELP_INFO* second = data()->getHelpInfo(1, 11);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tipId, 48);
    EXPECT_EQ(second->cell, 4 + 4 * 9);
    EXPECT_EQ(second->maskCell, 5 + 5 * 9);

    // -1: the current stage.
    data()->stageRecord().stage = 11;
    EXPECT_EQ(data()->getHelpCountByStage(-1), 3);
    HELP_INFO* current = data()->getHelpInfo(2, -1);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->tipId, 21);
    EXPECT_TRUE(current->showOkButton);
}

TEST_F(ProgressTest, ShownTutorialStepIsSavedAtOnce) {
    startGame();
    data()->stageRecord().stage = 2;
    data()->setIfHelpShowed(1, true, -1);
    EXPECT_EQ(m_flushes, 1);
    // The key holds the stage first and the step second, the reverse of the argument order: step 1
    // of stage 2 becomes help_info_2_1.
    EXPECT_TRUE(store()->getBoolForKey("help_info_2_1"));
    startGame();
    EXPECT_TRUE(data()->getIfHelpShowed(1, 2));
    EXPECT_FALSE(data()->getIfHelpShowed(0, 2));
}

TEST_F(ProgressTest, RewardsApplyByType) {
    startGame();
    coins()->initCoinAmount(50);
    energy()->setPower(3);

    // Type 0 is coins, 1 is energy, and 2 to 7 are tools 0 to 5, so type 4 reaches tool 2. Types 8
    // and -1 lie outside and change nothing.
    data()->getReward(1, 5);
    EXPECT_EQ(energy()->getPower(), 4); // one point, whatever the amount
    data()->getReward(8, 1);
    data()->getReward(-1, 1);
    data()->getReward(4, 3); // tool 2
    EXPECT_EQ(data()->getToolHoldCount(2), 4);
    EXPECT_TRUE(data()->getToolInfo(2)->isChanged());
    EXPECT_EQ(m_flushes, 0); // energy and tools are not saved by a reward

    data()->getReward(0, -100); // refused
    EXPECT_EQ(coins()->getCurrentCoin(), 50);
    EXPECT_EQ(m_flushes, 0);
    data()->getReward(0, 30);
    EXPECT_EQ(coins()->getCurrentCoin(), 80);
    EXPECT_EQ(m_flushes, 1);
    // A coin change saves energy along with the coins, so the point added earlier reaches the
    // store here: 3 + 1 = 4.
    EXPECT_EQ(store()->getIntegerForKey("game_coin"), 80);
    EXPECT_EQ(store()->getIntegerForKey("game_power"), 4);
}

TEST_F(ProgressTest, SaveToolInfosWritesOnlyChangedToolsAndAlwaysFlushes) {
    startGame();
    data()->saveToolInfos();
    EXPECT_EQ(m_flushes, 1);
    EXPECT_TRUE(store()->entries().empty());

    data()->getToolInfo(3)->addHoldCount(-1);
    data()->getToolInfo(5)->setNewShowed(true);
    data()->saveToolInfos();
    EXPECT_EQ(m_flushes, 2);
    EXPECT_EQ(store()->getIntegerForKey("tool_hold_3", -1), 0);
    EXPECT_TRUE(store()->getBoolForKey("tool_new_showed_5"));
    EXPECT_FALSE(store()->hasKey("tool_hold_0"));
    EXPECT_FALSE(data()->getToolInfo(3)->isChanged());

    startGame();
    EXPECT_EQ(data()->getToolHoldCount(3), 0);
    EXPECT_TRUE(data()->getToolInfo(5)->isNewShowed());
    EXPECT_EQ(data()->getToolHoldCount(0), 1);
}

TEST_F(ProgressTest, ToolCountsHideTheirInMemoryOffsetAndNeverOverflow) {
    startGame();
    ToolInfo* tool = data()->getToolInfo(0);
    // Cleared first, so that the check below shows the effect of setHoldCount alone when the count
    // is already 1.
    tool->setChanged(false);
    tool->setHoldCount(1);
    EXPECT_FALSE(tool->isChanged()); // unchanged count
    // The count is held with kCountOffset added, so the largest that fits is INT32_MAX minus the
    // offset. Adding 5 on top leaves it there instead of wrapping round.
    tool->setHoldCount(INT32_MAX);
    EXPECT_EQ(tool->getHoldCount(), INT32_MAX - ToolInfo::kCountOffset);
    tool->addHoldCount(5);
    EXPECT_EQ(tool->getHoldCount(), INT32_MAX - ToolInfo::kCountOffset);
    tool->setHoldCount(-2);
    EXPECT_EQ(tool->getHoldCount(), -2);
    EXPECT_EQ(data()->getToolInfo(6), nullptr);
    EXPECT_EQ(data()->getToolHoldCount(-1), 0);
}

TEST_F(ProgressTest, AudioSwitchesLoadFromTheStoreAndSaveThroughTheDataManager) {
    store()->setBoolForKey("IsBackgroundMusicOn", false);
    ASSERT_TRUE(store()->flush());
    startGame();
    EXPECT_FALSE(audio()->isBackgroundMusicOn());
    EXPECT_TRUE(audio()->isSoundEffectOn());
    const int before = m_flushes;
    audio()->setSoundEffectOn(false);
    EXPECT_EQ(m_flushes, before + 1);
    EXPECT_FALSE(store()->getBoolForKey("IsSoundEffectOn", true));
    EXPECT_FALSE(store()->getBoolForKey("IsBackgroundMusicOn", true));
}
