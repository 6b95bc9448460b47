// What each save writes, in which order, and that it ends with one flush; the tutorial-step
// table row by row.
#include "tests/progress/ProgressFixture.h"

#include <functional>

using progress_test::kNow;
using progress_test::ProgressTest;

namespace {

using Keys = std::vector<std::string>;

const Keys kPowerAndCoin = {"game_max_power",           "game_coin", "game_gem", "game_power",
                            "last_power_recovery_time", "flush"};
const Keys kStage = {"LevelStar", "LevelScore", "UnlockLevelNum", "flush"};
const Keys kAudio = {"IsBackgroundMusicOn", "IsSoundEffectOn", "flush"};

} // namespace

TEST_F(ProgressTest, EverySaveWritesItsKeysInOrderAndEndsWithOneFlush) {
    struct Case {
        const char* name;
        std::function<void()> act;
        Keys expected;
    };
    const std::vector<Case> cases = {
        {"savePowerAndCoin", [] { data()->savePowerAndCoin(); }, kPowerAndCoin},
        {"coin change", [] { coins()->changeCoinAmount(5, -1); }, kPowerAndCoin},
        {"gem change", [] { coins()->changeGemAmount(2, -1); }, kPowerAndCoin},
        {"refused coin change", [] { coins()->changeCoinAmount(-1, -1); }, {}},
        {"energy credited",
         [] {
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

TEST_F(ProgressTest, EveryTutorialStepMatchesTheTable) {
    struct Row {
        int level, column, row, direction, maskColumn, maskRow, maskKind, tip, style, picture, ok;
    };
    // Level, cell column and row, direction, mask column and row, mask kind, tip, style,
    // picture, OK.
    const std::vector<Row> table = {
        {1, 0, 4, 4, 1, 4, 13, 0, 0, -1, 0},  {1, 1, 6, 2, 2, 7, 2, 1, 1, -1, 0},
        {1, 0, 0, 0, 0, 0, 0, 2, 0, 1, 1},    {1, 0, 0, 0, 0, 0, 0, 3, 1, -1, 1},
        {2, 1, 3, 4, 2, 3, 3, 4, 0, -1, 0},   {2, 2, 5, 2, 3, 6, 2, 5, 1, -1, 0},
        {2, 0, 0, 0, 0, 0, 0, 7, 0, 2, 1},    {3, 4, 5, 3, 3, 4, 5, 8, 1, -1, 0},
        {3, 3, 5, 2, 4, 6, 2, 9, 0, -1, 0},   {3, 0, 0, 0, 0, 0, 0, 10, 1, 3, 1},
        {4, 4, 2, 2, 4, 3, 6, 11, 1, -1, 0},  {4, 0, 0, 0, 0, 0, 0, 12, 0, -1, 1},
        {5, 4, 1, 2, 4, 2, 7, 13, 1, -1, 0},  {5, 4, 2, 2, 4, 3, 6, 14, 0, -1, 0},
        {5, 0, 0, 0, 0, 0, 0, 15, 1, 4, 1},   {6, 1, 4, 4, 1, 4, 8, 16, 1, -1, 0},
        {6, 0, 0, 0, 0, 0, 0, 17, 0, 5, 1},   {8, 4, 4, 3, 3, 5, 1, 18, 1, -1, 0},
        {8, 0, 0, 0, 0, 0, 0, 19, 0, -1, 1},  {11, 0, 0, 0, 4, 2, 14, 20, 1, -1, 1},
        {11, 4, 4, 2, 5, 5, 2, 48, 0, -1, 0}, {11, 0, 0, 0, 0, 0, 0, 21, 1, -1, 1},
        {14, 3, 5, 2, 4, 6, 2, 22, 1, -1, 0}, {16, 0, 0, 0, 0, 0, 0, 23, 1, -1, 1},
        {29, 2, 7, 2, 3, 8, 2, 24, 1, 10, 0}, {35, 0, 0, 0, 0, 0, 0, 25, 1, -1, 1},
        {35, 0, 0, 0, 0, 0, 0, 26, 0, -1, 1}, {37, 0, 0, 0, 0, 0, 0, 27, 1, -1, 1},
        {37, 0, 0, 0, 0, 0, 0, 28, 0, -1, 1}, {38, 0, 0, 0, 0, 0, 0, 29, 1, -1, 1},
        {39, 0, 0, 0, 0, 0, 0, 30, 1, -1, 1}, {40, 0, 0, 0, 0, 0, 0, 31, 1, -1, 1},
        {41, 0, 0, 0, 0, 0, 0, 32, 1, -1, 1}, {41, 0, 0, 0, 0, 0, 0, 33, 0, -1, 1},
        {44, 2, 3, 2, 1, 4, 4, 34, 1, -1, 0}, {44, 0, 0, 0, 0, 0, 0, 35, 1, 13, 1},
        {57, 3, 5, 2, 4, 6, 2, 36, 1, -1, 0}, {57, 0, 0, 0, 0, 0, 0, 37, 1, 12, 1},
        {59, 0, 0, 0, 0, 0, 0, 38, 1, 11, 1}, {67, 0, 0, 0, 0, 0, 0, 39, 1, 14, 1},
        {75, 0, 0, 0, 0, 0, 0, 40, 1, 15, 1}, {81, 0, 0, 0, 0, 0, 0, 41, 1, 16, 1},
        {82, 0, 0, 0, 0, 0, 0, 42, 1, 17, 1}, {99, 0, 0, 0, 0, 0, 0, 43, 1, 18, 1},
    };
    ASSERT_EQ(table.size(), 44u);
    startGame();
    std::size_t next = 0;
    for (int level = -1; level <= 201; ++level) {
        SCOPED_TRACE(level);
        if (level < 0) {
            data()->stageRecord().stage = 0; // -1: the current stage, which has no steps
        }
        int step = 0;
        for (; next < table.size() && table[next].level == level; ++next, ++step) {
            const Row& r = table[next];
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
        EXPECT_EQ(data()->getHelpCountByStage(level), step);
        EXPECT_EQ(data()->getHelpInfo(step, level), nullptr);
    }
    EXPECT_EQ(next, table.size());
}

TEST_F(ProgressTest, UnlockedLevelPastTwoHundredIsKeptWithALongerSavedList) {
    std::string stars, scores;
    for (int i = 0; i < 240; ++i) {
        stars += "2$$$";
        scores += std::to_string(1000 + i) + "$$$";
    }
    store()->setStringForKey("LevelStar", stars);
    store()->setStringForKey("LevelScore", scores);
    store()->setIntegerForKey("UnlockLevelNum", 230);
    ASSERT_TRUE(store()->flush());
    startGame();
    EXPECT_EQ(levels()->getUnlockedMaxLevel(), 230);
    EXPECT_EQ(levels()->getLevelBestScore(229), 1228);

    store()->setIntegerForKey("UnlockLevelNum", 242); // past the lists: not believable
    ASSERT_TRUE(store()->flush());
    startGame();
    EXPECT_EQ(levels()->getUnlockedMaxLevel(), 1);
}
