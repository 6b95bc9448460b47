/*
 * Tests how a level's JSON becomes a StageInfo, first through the parser alone and then through
 * the data manager's loader. The parser cases start from one valid text and spoil a single key, so
 * that a refusal can be pinned to that key by name. The loader cases read numbered fixture files
 * and look at the record held by the DataManager singleton, which a refused file must leave alone
 * except for the stage number. They therefore load a good level first and compare against it.
 */
#include "game/board/LevelFile.h"

#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"
#include "tests/board/BoardFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A valid level with every array at its size; `patch` replaces one key's JSON value.
std::string levelText(const std::string& key = "", const std::string& value = "") {
    // Gives `size` copies of `fill` as a JSON array: array(3, 0) is "[0,0,0]".
    auto array = [](int size, int fill) {
        std::string text = "[";
        for (int i = 0; i < size; ++i) {
            text += (i ? "," : "") + std::to_string(fill);
        }
        return text + "]";
    };
    // The scalar values all differ, so a number read into the wrong field shows up in the test.
    const std::pair<std::string, std::string> entries[] = {
        {"MaxColorCount", "5"},
        {"MaxGoldCount", "1"},
        {"MaxGemTimeCount", "2"},
        {"MaxGemEggCount", "3"},
        {"MaxGemTimebombCount", "4"},
        {"Star1Score", "100"},
        {"Star2Score", "200"},
        {"Star3Score", "300"},
        {"WinConditions", "[1,2,3,4,5,6,7,8,9,10,11,12]"},
        {"LoseConditions", "[0,20]"},
        {"Blocks", array(90, 16)},
        {"Gems", array(90, 0)}};
    std::string text = "{";
    bool first = true;
    for (const auto& [name, json] : entries) {
        // An absent key is skipped before the comma is written, and `first` stays set, so the text
        // remains valid JSON even when the first entry is the one dropped.
        if (name == key && value == "<absent>") {
            continue;
        }
        // The replacement goes in as raw JSON, so a string value has to bring its own quotes:
        // "\"3\"" yields a string, "12.5" a number.
        text += (first ? "\"" : ",\"") + name + "\":" + (name == key ? value : json);
        first = false;
    }
    return text + "}";
}

TEST(LevelFile, ReadsEveryKeyIntoTheRecord) {
    StageInfo base;
    // The text has no stage key, so the 7 checked below can only have come from `base`.
    base.stage = 7;
    const LevelFileResult result = parseLevelFile(levelText(), base);
    ASSERT_TRUE(result.ok) << result.error.key << " " << result.error.reason;
    const StageInfo& s = result.stage;
    EXPECT_EQ(s.stage, 7);
    EXPECT_EQ(s.maxColorCount, 5);
    EXPECT_EQ(s.maxGoldCount, 1);
    EXPECT_EQ(s.maxGemTimeCount, 2);
    EXPECT_EQ(s.maxGemEggCount, 3);
    EXPECT_EQ(s.maxGemTimebombCount, 4);
    // Stored three, two, one.
    EXPECT_EQ(s.star3Score, 300);
    EXPECT_EQ(s.star2Score, 200);
    EXPECT_EQ(s.star1Score, 100);
    EXPECT_EQ(s.winConditions[0], 1);
    // Index 11 is the last of twelve conditions, as 89 below is the last of ninety blocks; both
    // ends of the array are covered.
    EXPECT_EQ(s.winConditions[11], 12);
    EXPECT_EQ(s.loseConditions[1], 20);
    EXPECT_EQ(s.blocks[89], 16);
}

TEST(LevelFile, LongerArraysAreReadUpToTheirSize) {
    // Two lose conditions are kept. The string in fourth place does no harm because it lies past
    // them; within the first two it is an error, as the ArrayOfStrings case shows.
    const LevelFileResult result =
        parseLevelFile(levelText("LoseConditions", "[30, 0, 99, \"extra\"]"), StageInfo{});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.stage.loseConditions[0], 30);
    EXPECT_EQ(result.stage.loseConditions[1], 0);
}

// `key` is the name the error must carry; it is empty when the text as a whole is at fault and no
// key can be blamed.
struct BadLevelCase {
    const char* name;
    std::string text;
    std::string key;
};

class BadLevelFiles : public ::testing::TestWithParam<BadLevelCase> {};

TEST_P(BadLevelFiles, AreRefusedNamingTheKey) {
    const LevelFileResult result = parseLevelFile(GetParam().text, StageInfo{});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.key, GetParam().key);
    EXPECT_FALSE(result.error.reason.empty());
}

// 89 zeros, one fewer than the board's 90 cells, so the length is the only thing wrong with it.
std::string shortArray() {
    std::string text = "[";
    for (int i = 0; i < 89; ++i) {
        text += (i ? ",0" : "0");
    }
    return text + "]";
}

// The limits are tried just outside: 4294967296 is 2 to the power 32 and does not fit in 32 bits,
// and 1 and 7 colours are refused while levels with 5 and 6 load.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelFiles,
    ::testing::Values(
        BadLevelCase{"NotJson", "{\"MaxColorCount\": 5", ""},
        BadLevelCase{"RootArray", "[1, 2, 3]", ""}, BadLevelCase{"Empty", "", ""},
        BadLevelCase{"MissingKey", levelText("MaxGemEggCount", "<absent>"), "MaxGemEggCount"},
        BadLevelCase{"MissingArray", levelText("Gems", "<absent>"), "Gems"},
        BadLevelCase{"Fraction", levelText("Star1Score", "12.5"), "Star1Score"},
        BadLevelCase{"String", levelText("MaxGoldCount", "\"3\""), "MaxGoldCount"},
        BadLevelCase{"TooLarge", levelText("Star2Score", "4294967296"), "Star2Score"},
        BadLevelCase{"NotAnArray", levelText("WinConditions", "12"), "WinConditions"},
        BadLevelCase{"ShortArray", levelText("Blocks", shortArray()), "Blocks"},
        BadLevelCase{"ArrayOfStrings", levelText("LoseConditions", "[\"0\", 1]"), "LoseConditions"},
        BadLevelCase{"OneColour", levelText("MaxColorCount", "1"), "MaxColorCount"},
        BadLevelCase{"SevenColours", levelText("MaxColorCount", "7"), "MaxColorCount"},
        BadLevelCase{"NoBar", levelText("Star3Score", "0"), "Star3Score"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LevelFile, NamesTheLevelAsset) {
    EXPECT_EQ(levelFileName(1), "maps/m1.json");
    EXPECT_EQ(levelFileName(200), "maps/m200.json");
}

// -- the loader of the data manager, on the fixture files

class LoadGameMap : public BoardFixture {};

TEST_F(LoadGameMap, FillsTheRecordAndTellsTheLevelStore) {
    ASSERT_TRUE(loadLevel(901));
    DataManager* data = DataManager::getInstance();
    EXPECT_EQ(data->getCurrentStage(), 901);
    EXPECT_EQ(LevelManager::getInstance()->getCurrPlayLevel(), 901);
    const StageInfo stage = data->getCurrentStageInfo();
    EXPECT_EQ(stage.maxColorCount, 5);
    EXPECT_EQ(stage.loseConditions[1], 20);
    EXPECT_EQ(stage.star3Score, 10000);
}

struct RefusedFileCase {
    int level;
    const char* logged; // part of the log line
};

class RefusedLevelFiles : public LoadGameMap,
                          public ::testing::WithParamInterface<RefusedFileCase> {};

// Level 903 is loaded first so that the record holds known contents that a half-applied file would
// disturb.
TEST_P(RefusedLevelFiles, LeaveTheRecordAsItWasButTheLevelNumber) {
    ASSERT_TRUE(loadLevel(903));
    const StageInfo before = DataManager::getInstance()->getCurrentStageInfo();

    EXPECT_FALSE(loadLevel(GetParam().level));
    const StageInfo after = DataManager::getInstance()->getCurrentStageInfo();
    // The stage number moves on even though the load failed; callers cannot take it as proof that
    // the rest of the record belongs to that level.
    EXPECT_EQ(after.stage, GetParam().level);
    EXPECT_EQ(after.maxColorCount, before.maxColorCount);
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.gems, before.gems);
    EXPECT_EQ(after.winConditions, before.winConditions);
    EXPECT_EQ(after.star1Score, before.star1Score);
    EXPECT_TRUE(logContains(GetParam().logged)) << GetParam().logged;
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedLevelFiles,
                         ::testing::Values(RefusedFileCase{910, "maps/m910.json: key \"Blocks\""},
                                           RefusedFileCase{911, "key \"Star1Score\""},
                                           RefusedFileCase{912, "key \"MaxGemEggCount\" missing"},
                                           RefusedFileCase{913, "not valid JSON"},
                                           RefusedFileCase{999, "maps/m999.json: missing"}),
                         [](const auto& testInfo) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the number is used and not the logged text.
                             return "Level" + std::to_string(testInfo.param.level);
                         });

// Level 901 has 5 colours and 903 has 6. The count staying at 6 shows that 901 was not read,
// although the stage number already says 901.
TEST_F(LoadGameMap, OtherModesReadNothing) {
    ASSERT_TRUE(loadLevel(903));
    EXPECT_FALSE(DataManager::getInstance()->loadGameMap(static_cast<GAMEMODE>(1), 901));
    EXPECT_EQ(DataManager::getInstance()->getCurrentStage(), 901);
    EXPECT_EQ(DataManager::getInstance()->getCurrentStageInfo().maxColorCount, 6);
}

} // namespace
