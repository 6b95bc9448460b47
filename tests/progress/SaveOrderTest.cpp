// What each save writes, in which order, and that it ends with one flush; the tutorial
// steps read through their table row by row, and a few checked against their designed values.
#include "tests/progress/ProgressFixture.h"

#include "game/progress/TutorialSteps.h"

#include <functional>
#include <span>

using progress_test::kNow;
using progress_test::ProgressTest;

namespace {

using Keys = std::vector<std::string>;

// "flush" is no key: the record lists it among the written keys, so one vector shows both the
// order of the writes and that the flush comes last.
const Keys kPowerAndCoin = {"game_max_power",           "game_coin", "game_gem", "game_power",
                            "last_power_recovery_time", "flush"};
const Keys kStage = {"LevelStar", "LevelScore", "UnlockLevelNum", "flush"};
const Keys kAudio = {"IsBackgroundMusicOn", "IsSoundEffectOn", "flush"};

} // namespace

TEST_F(ProgressTest, EverySaveWritesItsKeysInOrderAndEndsWithOneFlush) {
    struct Case {
        const char* name;
        std::function<void()> act;
        // Empty means neither a write nor a flush, which differs from a list holding just "flush".
        Keys expected;
    };
    const std::vector<Case> cases = {
        {"savePowerAndCoin", [] { data()->savePowerAndCoin(); }, kPowerAndCoin},
        {"coin change", [] { coins()->changeCoinAmount(5, -1); }, kPowerAndCoin},
        {"gem change", [] { coins()->changeGemAmount(2, -1); }, kPowerAndCoin},
        {"refused coin change", [] { coins()->changeCoinAmount(-1, -1); }, {}},
        {"energy credited",
         [] {
             // 600 seconds cover one interval of 540, so a point is credited and the save runs;
             // without a credit nothing would be written.
             energy()->setPower(2);
             energy()->setLastRecoveryTime(static_cast<int>(kNow - 600));
             energy()->checkPowerRecovery();
         },
         kPowerAndCoin},
        {"energy spent", [] { energy()->costPower(1); }, {}},
        {"reward of energy and a tool",
         [] {
             data()->getReward(1, 1);
             data()->getReward(3, 2);
         },
         {}},
        {"saveStageInfos", [] { data()->saveStageInfos(); }, kStage},
        {"newest level finished", [] { levels()->finishLevel(100, 1, 1); }, kStage},
        {"saveMusicAndEffects", [] { data()->saveMusicAndEffects(); }, kAudio},
        {"music switched off", [] { audio()->setBackgroundMusicOn(false); }, kAudio},
        {"music set to its value", [] { audio()->setBackgroundMusicOn(true); }, {}},
        {"saveToolInfos, nothing changed", [] { data()->saveToolInfos(); }, {"flush"}},
        {"saveToolInfos, tools 4 and 1 changed",
         [] {
             // Tool 4 is changed before tool 1, yet tool 1 is written first: the save goes by tool
             // number. A changed tool writes both its keys, though here just one of its two values
             // differs.
             data()->getToolInfo(4)->addHoldCount(-1);
             data()->getToolInfo(1)->setNewShowed(true);
             data()->saveToolInfos();
         },
         {"tool_hold_1", "tool_new_showed_1", "tool_hold_4", "tool_new_showed_4", "flush"}},
        {"tutorial step shown",
         [] { data()->setIfHelpShowed(2, true, 3); },
         {"help_info_3_2", "flush"}},
        {"date saved",
         [] {
             // Saving a date writes its key without a flush, unlike the saves above, so a later
             // flush has to carry it to the device.
             TQDate::getInstance()->saveTimeWithKey("last_sign",
                                                    *TQDate::getInstance()->getCurrentTime());
         },
         {"last_sign"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir; // each case starts from an empty store
        freshProcessAt(dir.path());
        data()->loadGameData();
        EXPECT_TRUE(m_writes.empty()) << "loading wrote " << m_writes.size() << " entries";
        c.act();
        EXPECT_EQ(m_writes, c.expected);
    }
}

TEST_F(ProgressTest, EveryTutorialStepIsItsTableRowAndNoLevelHasMore) {
    const std::span<const HelpRow> table = tutorialStepTable();
    ASSERT_EQ(table.size(), 44u);
    startGame();
    // next runs once through the whole table while the outer loop goes through the levels, and
    // each level takes the rows that carry its number. Level 1 takes four, moving next and step
    // from 0 to 4, and step must then equal its step count.
    std::size_t next = 0;
    for (int level = -1; level <= 201; ++level) {
        SCOPED_TRACE(level);
        if (level < 0) {
            data()->stageRecord().stage = 0; // -1: the current stage, which has no steps
        }
        int step = 0;
        for (; next < table.size() && table[next].level == level; ++next, ++step) {
            const HelpRow& r = table[next];
            SCOPED_TRACE(step);
            HELP_INFO* info = data()->getHelpInfo(step, level);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->cell, r.column + r.row * 9);
            EXPECT_EQ(info->moveDirection, r.direction);
            EXPECT_EQ(info->maskKind, r.maskKind);
            EXPECT_EQ(info->maskCell, r.maskColumn + r.maskRow * 9);
            EXPECT_EQ(info->tipId, r.tip);
            EXPECT_EQ(info->tipStyle, r.style);
            EXPECT_EQ(info->tipPicture, r.picture);
            EXPECT_EQ(info->showOkButton, r.ok > 0);
        }
        // step has ended one past the last row of this level, so it is both the count and the
        // first index that must give null.
        EXPECT_EQ(data()->getHelpCountByStage(level), step);
        EXPECT_EQ(data()->getHelpInfo(step, level), nullptr);
    }
    // A row out of order stops next for good, because its level has already gone by, and next then
    // falls short of 44.
    EXPECT_EQ(next, table.size()) << "a row out of level order or outside levels 1-200";
}

TEST_F(ProgressTest, TutorialStepsOfTheFirstLevelsAreTheDesignedOnes) {
    // The values are written out here instead of taken from the table, so a changed row shows up,
    // which the row-by-row test cannot notice. Cell 65 of level 29 is column 2 of row 7.
    struct Expected {
        int level, step, cell, direction, maskKind, maskCell, tip, style, picture;
        bool ok;
    };
    const Expected expected[] = {
        {1, 0, 36, 4, 13, 37, 0, 0, -1, false}, // swap right, the first move of the game
        {1, 2, 0, 0, 0, 0, 2, 0, 1, true},      // a tip with a picture and an OK button
        {11, 1, 40, 2, 2, 50, 48, 0, -1, false}, {29, 0, 65, 2, 2, 75, 24, 1, 10, false},
        {99, 0, 0, 0, 0, 0, 43, 1, 18, true}, // the last row
    };
    startGame();
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << "level " << e.level << " step " << e.step);
        HELP_INFO* info = data()->getHelpInfo(e.step, e.level);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->cell, e.cell);
        EXPECT_EQ(info->moveDirection, e.direction);
        EXPECT_EQ(info->maskKind, e.maskKind);
        EXPECT_EQ(info->maskCell, e.maskCell);
        EXPECT_EQ(info->tipId, e.tip);
        EXPECT_EQ(info->tipStyle, e.style);
        EXPECT_EQ(info->tipPicture, e.picture);
        EXPECT_EQ(info->showOkButton, e.ok);
    }
    EXPECT_EQ(data()->getHelpCountByStage(1), 4);
    EXPECT_EQ(data()->getHelpCountByStage(7), 0);
    EXPECT_EQ(data()->getHelpCountByStage(11), 3);
}

TEST_F(ProgressTest, UnlockedLevelPastTwoHundredIsKeptWithALongerSavedList) {
    std::string stars, scores;
    for (int i = 0; i < 240; ++i) {
        stars += "2$$$";
        scores += std::to_string(1000 + i) + "$$$";
    }
    // Lists of 240 entries raise the highest unlock number accepted above the 201 that goes with
    // 200 levels, so 230 is kept. Level 229 is at index 228, with a score of 1000 + 228 = 1228.
    store()->setStringForKey("LevelStar", stars);
    store()->setStringForKey("LevelScore", scores);
    store()->setIntegerForKey("UnlockLevelNum", 230);
    ASSERT_TRUE(store()->flush());
    startGame();
    EXPECT_EQ(levels()->getUnlockedMaxLevel(), 230);
    EXPECT_EQ(levels()->getLevelBestScore(229), 1228);

    // The two long lists are still stored from before; 242 is more than one past their 240
    // entries, so the unlock number falls back to 1.
    store()->setIntegerForKey("UnlockLevelNum", 242); // past the lists: not believable
    ASSERT_TRUE(store()->flush());
    startGame();
    EXPECT_EQ(levels()->getUnlockedMaxLevel(), 1);
}
