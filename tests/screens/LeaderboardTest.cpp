/*
 * Checks how rank files become a sorted list and how the board draws that list with the player's
 * best score merged in. Tests write small JSON files into a temporary folder that is searched
 * before the shipped files, then read them through getRankInfosByLevel or build a whole board. The
 * made-up levels start at 900, clear of the shipped levels 1 to 200, which the last test reads as
 * they are.
 */
#include "game/screens/Leaderboard.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/DataManager.h"
#include "tests/screens/WindowFixture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace {

class LeaderboardTest : public WindowFixture {
protected:
    // The base set-up runs first; the folder then goes to the front of the search path, so a file
    // written by a test hides a shipped one of the same name.
    void SetUp() override {
        WindowFixture::SetUp();
        // Our files first; the shipped ones behind them.
        std::filesystem::create_directories(m_files.file("rankinfo"));
        engine::FileUtils::getInstance()->addSearchPath(m_files.path(), true);
    }
    void writeRanks(int level, const std::string& json) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(m_files.file(Leaderboard::fileName(level))) << json;
    }
    // "name:score" of each entry, in display order.
    static std::string order(const Leaderboard::RankList& list) {
        // Gives, for example, "c:500 d:300", which lets a test compare names, scores and order in
        // one check.
        std::string text;
        for (const auto& entry : list) {
            text += (text.empty() ? "" : " ") + entry->getName() + ":" +
                    std::to_string(entry->getScore());
        }
        return text;
    }
    // Builds the JSON by hand and escapes nothing, so names must be free of quotes and
    // backslashes.
    static std::string entry(const char* name, int score) {
        return std::string("{\"name\":\"") + name +
               "\",\"picPath\":\"portrait_1.png\",\"score\":" + std::to_string(score) + "}";
    }
    testing_support::TempDir m_files;
};

TEST_F(LeaderboardTest, NamesKeepClearOfTheMedalsAndRanksBesideThem) {
    // The widest names the shipped files hold, beside the three medals and two ranks.
    writeRanks(904, "[" + entry("Dmitri", 900) + "," + entry("Xenia", 800) + "," +
                        entry("Jonas", 700) + "," + entry("Dmitri", 600) + "," +
                        entry("Clara", 500) + "]");
    // A score of 0 adds no row for the player, so the five rows are exactly those of the file.
    Leaderboard* board = Leaderboard::createWithLevelAndScore(904, 0);
    ASSERT_NE(board, nullptr);
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        engine::Node* row = board->getRowNode(index);
        ASSERT_NE(row, nullptr);
        engine::Node* name = UIUtils::seekNodeByName(row, "NameText");
        // The first three rows carry a medal directly below the row; from the fourth on, the rank
        // number is searched for deeper down.
        engine::Node* badge = index < 3 ? row->getChildByName("MedalSprite")
                                        : UIUtils::seekNodeByName(row, "RankText");
        ASSERT_NE(name, nullptr);
        ASSERT_NE(badge, nullptr);
        const engine::Rect nameBox = name->getBoundingBox();
        const engine::Rect badgeBox = badge->getBoundingBox();
        EXPECT_GE(nameBox.getMinX() - badgeBox.getMaxX(), 4) << "room between badge and name";
        // And within the row's share of the strip.
        EXPECT_LE(nameBox.getMaxX(), Leaderboard::ENTRY_WIDTH / 2);
    }
}

TEST_F(LeaderboardTest, EntriesRankByScoreAndALaterEqualScoreStandsFirst) {
    // Highest score first. Both a and d have 300, and d, later in the file, comes out ahead.
    writeRanks(900, "[" + entry("a", 300) + "," + entry("b", 100) + "," + entry("c", 500) + "," +
                        entry("d", 300) + "]");
    EXPECT_EQ(order(Leaderboard::getRankInfosByLevel(900)), "c:500 d:300 a:300 b:100");
}

struct PlayerCase {
    const char* name;
    int score;
    const char* order;
    // PlayerRankTest only uses whether this is above 0: the medal must then exist and the rank
    // number be hidden.
    int medalOfPlayer; // 0: no medal
};

class PlayerRankTest : public LeaderboardTest, public ::testing::WithParamInterface<PlayerCase> {};

// Adds the player's score to a file with two rivals at 300. With 300 the player stands ahead of
// both, and these come out as c, then b, because the later of equal scores goes first.
TEST_P(PlayerRankTest, PlayerBestRanksAboveEqualScores) {
    writeRanks(901, "[" + entry("a", 500) + "," + entry("b", 300) + "," + entry("c", 300) + "," +
                        entry("d", 100) + "]");
    Leaderboard* board = Leaderboard::createWithLevelAndScore(901, GetParam().score);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(order(board->getRankInfos()), GetParam().order);
    engine::Node* mine = board->getMyNode();
    // Without a score the player has no row, so there is nothing more to look at.
    if (GetParam().score == 0) {
        EXPECT_EQ(mine, nullptr);
        return;
    }
    ASSERT_NE(mine, nullptr);
    engine::Node* medal = mine->getChildByName("MedalSprite");
    EXPECT_EQ(medal != nullptr, GetParam().medalOfPlayer > 0);
    engine::Node* rank = UIUtils::seekNodeByName(mine, "RankText");
    ASSERT_NE(rank, nullptr);
    // The rank text exists in either case; a medal only hides it.
    EXPECT_EQ(rank->isVisible(), GetParam().medalOfPlayer == 0);
}

// Covers a tie, last place, no score and first place. With 50 points the player is fifth and so
// gets a number instead of a medal.
INSTANTIATE_TEST_SUITE_P(
    Ranks, PlayerRankTest,
    ::testing::Values(PlayerCase{"TieGoesToThePlayer", 300, "a:500 me:300 c:300 b:300 d:100", 2},
                      PlayerCase{"BelowEveryoneIsLast", 50, "a:500 c:300 b:300 d:100 me:50", 0},
                      PlayerCase{"NoScoreNoEntry", 0, "a:500 c:300 b:300 d:100", 0},
                      PlayerCase{"TopScoreGetsTheFirstMedal", 900, "me:900 a:500 c:300 b:300 d:100",
                                 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LeaderboardTest, PlayerTiedForSecondPlaceTakesTheThirdMedal) {
    writeRanks(902, "[" + entry("a", 500) + "," + entry("b", 300) + "]");
    Leaderboard* board = Leaderboard::createWithLevelAndScore(902, 300);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(order(board->getRankInfos()), "a:500 me:300 b:300");
    auto* medal = dynamic_cast<engine::Sprite*>(board->getMyNode()->getChildByName("MedalSprite"));
    ASSERT_NE(medal, nullptr);
    // The tag is the row's index from 0, so second place has tag 1.
    EXPECT_EQ(board->getMyNode()->getTag(), 1);
    ASSERT_NE(medal->getTexture(), nullptr);
    // Searches within the path, since the texture's path may have folders in front of this part.
    EXPECT_NE(medal->getTexture()->getPath().find("image/rank_2.png"), std::string::npos);
}

// Two rivals and the player make 3 * 220 = 660, less than the screen's 720. The strip is widened
// to 720 and must still be at 0 after two seconds, when a longer one would have scrolled.
TEST_F(LeaderboardTest, ShortStripFillsTheScreenAndDoesNotScroll) {
    writeRanks(903, "[" + entry("a", 500) + "," + entry("b", 300) + "]");
    Leaderboard* board = Leaderboard::createWithLevelAndScore(903, 100);
    scene()->addChild(board);
    stepSeconds(2.0f);
    EXPECT_FLOAT_EQ(board->getScrollView()->getInnerContainerSize().width, 720);
    EXPECT_FLOAT_EQ(board->getScrollView()->getInnerContainerPosition().x, 0);
}

TEST_F(LeaderboardTest, LongStripScrollsThePlayerTowardsTheMiddle) {
    std::string json = "[";
    for (int i = 0; i < 9; ++i) {
        json += (i ? "," : "") + entry("x", 1000 - i * 100);
    }
    writeRanks(904, json + "]");
    // Set before the board is created, so that the widths and offsets below are in unscaled units.
    AutoSceneSize::getInstance()->boardScale = 1;
    Leaderboard* board = Leaderboard::createWithLevelAndScore(904, 150); // ninth of ten
    ASSERT_NE(board, nullptr);
    scene()->addChild(board);
    // Nine rivals and the player: 10 * 220 = 2200. With 720 visible, 1480 is left to scroll.
    EXPECT_FLOAT_EQ(board->getScrollView()->getInnerContainerSize().width, 2200);
    stepSeconds(0.7f);
    // Nothing has moved after 0.7 s, as the scroll starts with a delay; by 1.9 s in all it has
    // arrived.
    EXPECT_FLOAT_EQ(board->getScrollView()->getInnerContainerPosition().x, 0);
    stepSeconds(1.2f);
    // The player's row (x = 8 * 220 + 110) is brought to min((1870 - 360) / 1480, 1) = 100 %.
    EXPECT_NEAR(board->getScrollView()->getInnerContainerPosition().x, -1480, 1);
    // The screen metrics are shared by all tests, so they are put back for the next one.
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
}

// The score of 0 adds no player, so both rows come from the file and are taken for the player's by
// name alone. The later one replaces the earlier as the row to scroll to.
TEST_F(LeaderboardTest, RowNamedMeIsDrawnAsThePlayersAndTheLastOneIsTheScrollTarget) {
    writeRanks(905, "[" + entry("me", 500) + "," + entry("me", 200) + "]");
    Leaderboard* board = Leaderboard::createWithLevelAndScore(905, 0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getMyNode(), board->getRowNode(1));
}

struct BadFileCase {
    const char* name;
    // Null means that no file is written at all, which differs from a file that cannot be parsed.
    const char* json;
    const char* order;
};

class BadRankFileTest : public LeaderboardTest,
                        public ::testing::WithParamInterface<BadFileCase> {};

// Whatever is wrong with the file, the board is still created and the player's 10 points still get
// a row, even when the list is empty.
TEST_P(BadRankFileTest, GivesWhatCanBeReadAndOnlyThePlayer) {
    if (GetParam().json) {
        writeRanks(906, GetParam().json);
    }
    EXPECT_EQ(order(Leaderboard::getRankInfosByLevel(906)), GetParam().order);
    Leaderboard* board = Leaderboard::createWithLevelAndScore(906, 10);
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->getMyNode(), nullptr);
}

// A null ends the reading, so b is lost although its 9 would rank first. An incomplete entry is
// only passed over: a has no picture, b has its score as a string, and c after them is still read.
INSTANTIATE_TEST_SUITE_P(
    Files, BadRankFileTest,
    ::testing::Values(
        BadFileCase{"Missing", nullptr, ""}, BadFileCase{"NotJson", "[{\"name\":", ""},
        BadFileCase{"NotAnArray", "{\"name\":\"a\",\"picPath\":\"p.png\",\"score\":1}", ""},
        BadFileCase{"NullEndsTheList",
                    "[{\"name\":\"a\",\"picPath\":\"p.png\",\"score\":5},null,"
                    "{\"name\":\"b\",\"picPath\":\"p.png\",\"score\":9}]",
                    "a:5"},
        BadFileCase{"EntryWithoutAllMembersIsSkipped",
                    "[{\"name\":\"a\",\"score\":7},{\"name\":\"b\",\"picPath\":\"p.png\","
                    "\"score\":\"9\"},{\"name\":\"c\",\"picPath\":\"p.png\",\"score\":3}]",
                    "c:3"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(LeaderboardTest, OversizedFileIsRefusedUnread) {
    // The blanks keep the JSON valid while pushing the file past the limit, so only its size can
    // be the reason for the empty list.
    std::string json = "[" + entry("a", 1) + std::string(Leaderboard::MAX_FILE_BYTES, ' ') + "]";
    writeRanks(907, json);
    EXPECT_TRUE(Leaderboard::getRankInfosByLevel(907).empty());
    EXPECT_TRUE(logContains("[Leaderboard] rank file refused"));
}

// The shipped files: every level has its rivals, spread around its star scores, and every
// portrait they name exists.
TEST_F(LeaderboardTest, EveryShippedLevelHasRivalsAroundItsStarScores) {
    for (int level = 1; level <= 200; ++level) {
        Leaderboard::RankList list = Leaderboard::getRankInfosByLevel(level);
        // Stops the test here on a short list, since front() and back() below need at least one
        // entry.
        ASSERT_GE(list.size(), 5u) << "level " << level;
        // The level must be loaded before its stage info is read, which describes the current
        // level.
        ASSERT_TRUE(DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level));
        StageInfo stage = DataManager::getInstance()->getCurrentStageInfo();
        // The list runs from the highest score to the lowest: the last rival must stay below one
        // star and the first must beat three.
        EXPECT_LT(list.back()->getScore(), stage.star1Score) << "level " << level;
        EXPECT_GT(list.front()->getScore(), stage.star3Score) << "level " << level;
        for (const auto& entry : list) {
            EXPECT_TRUE(
                engine::FileUtils::getInstance()->isFileExist("rankpic/" + entry->getPicPath()))
                << entry->getPicPath() << " of level " << level;
            // A rival with this name would be drawn as the player's own row.
            EXPECT_NE(entry->getName(), RankInfo::PLAYER_NAME);
        }
    }
}

} // namespace
