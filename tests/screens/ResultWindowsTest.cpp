/*
 * Checks what the win and lose windows pay, record, show and call. Two table-driven tests cover
 * the pure rules for coins and stars; the others open real windows on WindowFixture. Those tests
 * first load a level and, where it matters, set progress and wallet, since the expected coins,
 * records and unlocks build on these. PlaySession::begin() marks a new play, and a win is paid
 * once per play. Button call-backs are counted in m_home, m_retry and m_next, which must stay
 * unchanged until finishClosing().
 */
#include "Classes/NativeBridge/TQShare.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/board/GameBase.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GameLose.h"
#include "game/screens/GameWin.h"
#include "game/screens/Leaderboard.h"
#include "game/screens/PlaySession.h"
#include "tests/screens/TextGaps.h"
#include "tests/screens/WindowFixture.h"

#include <algorithm>

namespace {

// One win and its expected reward. `newest` is true for the first win of the newest level and
// false for a replay; `earlierStars` is the earlier result that a replay is compared with.
// `picture` is the bare file name, and the test puts the folder in front.
struct CoinCase {
    const char* name;
    bool newest;
    int stars;
    int earlierStars;
    int coins;
    const char* picture;
};

class CoinRewardTest : public ::testing::TestWithParam<CoinCase> {};

TEST_P(CoinRewardTest, CoinsAndPictureByStarsAndReplays) {
    GameWin::CoinReward reward =
        GameWin::coinReward(GetParam().newest, GetParam().stars, GetParam().earlierStars);
    EXPECT_EQ(reward.coins, GetParam().coins);
    EXPECT_EQ(reward.picture, std::string("Resource/Image/CoinBuy/") + GetParam().picture);
}

// A first win pays 40, 70 or 100 coins for 1, 2 or 3 stars. A replay pays 10 plus the difference
// to what the earlier stars were worth: from 1 to 3 stars, 10 + 100 - 40 = 70; from none to 3, 10
// + 100 = 110. Equal or fewer stars leave the 10. The picture does not follow from the amount
// alone: 40 coins show coins_80.png on a first win but coins_30.png on a replay.
INSTANTIATE_TEST_SUITE_P(
    Rewards, CoinRewardTest,
    ::testing::Values(CoinCase{"FirstWinOneStar", true, 1, 0, 40, "coins_80.png"},
                      CoinCase{"FirstWinTwoStars", true, 2, 0, 70, "coins_80.png"},
                      CoinCase{"FirstWinThreeStars", true, 3, 0, 100, "coins_200.png"},
                      CoinCase{"ReplayTwoToThree", false, 3, 2, 40, "coins_30.png"},
                      CoinCase{"ReplayOneToTwo", false, 2, 1, 40, "coins_30.png"},
                      CoinCase{"ReplayOneToThree", false, 3, 1, 70, "coins_80.png"},
                      CoinCase{"ReplayNoneToThree", false, 3, 0, 110, "coins_200.png"},
                      CoinCase{"ReplaySameStars", false, 2, 2, 10, "coins_30.png"},
                      CoinCase{"ReplayFewerStars", false, 1, 3, 10, "coins_30.png"}),
    [](const auto& test) { return std::string(test.param.name); });

struct StarCase {
    const char* name;
    int score;
    int stars;
};

class StarsForScoreTest : public ::testing::TestWithParam<StarCase> {};

// The limits are inclusive: 1600 gives two stars and 1599 gives one. The one-star score is not
// passed in at all, so even a score of 10 counts as one star.
TEST_P(StarsForScoreTest, StarsFromTheLevelsStarScores) {
    EXPECT_EQ(GameWin::starsForScore(GetParam().score, 1600, 2600), GetParam().stars);
}

INSTANTIATE_TEST_SUITE_P(Stars, StarsForScoreTest,
                         ::testing::Values(StarCase{"ThreeStarScore", 2600, 3},
                                           StarCase{"OneBelowThree", 2599, 2},
                                           StarCase{"TwoStarScore", 1600, 2},
                                           StarCase{"OneBelowTwo", 1599, 1},
                                           StarCase{"BelowOneStarScore", 10, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

class ResultWindowsTest : public WindowFixture {
protected:
    // Level 1 (stars at 800, 1600, 2600) is the newest level unless `replayOf` gives its
    // earlier stars and best score.
    void playLevel1(int earlierStars = 0, int earlierBest = 0) {
        loadLevel(1);
        if (earlierStars > 0) {
            // With level 2 unlocked, level 1 is no longer the newest, so winning it counts as a
            // replay.
            setProgress(2, {earlierStars}, {earlierBest});
        } else {
            setProgress(1, {}, {});
        }
        // The tests count from these amounts: 100 coins, no gems and 3 energy.
        setWallet(100, 0, 3);
        // Each call starts another play, so the next win window may pay again.
        PlaySession::begin();
    }
    GameWin* openWin(int score) {
        GameWin* window = GameWin::create(score);
        window->m_homeCallback = m_home.callback();
        window->m_retryCallback = m_retry.callback();
        window->m_nextCallback = m_next.callback();
        open(window);
        return window;
    }
    static int coins() { return CoinManager::getInstance()->getCurrentCoin(); }
    std::string textOf(TQWindow* window, const char* name) {
        auto* text = dynamic_cast<engine::ui::Text*>(child(window, name));
        return text ? text->getString() : "<none>";
    }

    CallCounter m_home, m_retry, m_next;
};

TEST_F(ResultWindowsTest, FirstWinPaysRecordsAndUnlocksTheNextLevel) {
    playLevel1();
    GameWin* window = openWin(1700);
    EXPECT_EQ(window->getStars(), 2);
    // 1700 points lie between 1600 and 2600, so the win has two stars: 100 coins in the wallet
    // plus 70 for a first win.
    EXPECT_EQ(coins(), 170);
    // The win also gives one energy back, from 3 to 4.
    EXPECT_EQ(EnergyManager::getInstance()->getPower(), 4);
    // The bytes are the UTF-8 multiplication sign. The literal is split because a hex escape takes
    // in every hex digit that follows, so "70" written directly behind it would become part of the
    // escape.
    EXPECT_EQ(textOf(window, "CoinRewardText"), "\xc3\x97"
                                                "70");
    EXPECT_EQ(LevelManager::getInstance()->getLevelStarNum(1), 2);
    EXPECT_EQ(LevelManager::getInstance()->getLevelBestScore(1), 1700);
    EXPECT_EQ(LevelManager::getInstance()->getUnlockedMaxLevel(), 2);
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "LevelStar Level_1=Star_2"),
              m_events.end());
    // The leaderboard already counts this play.
    ASSERT_NE(window->getLeaderboard(), nullptr);
    ASSERT_NE(window->getLeaderboard()->getMyNode(), nullptr);
}

TEST_F(ResultWindowsTest, ReopeningTheWinOfOnePlayPaysNothingMore) {
    playLevel1();
    GameWin* first = openWin(2700);
    EXPECT_EQ(coins(), 200);
    tapButton(first, "CloseButton");
    finishClosing();
    // No new play has begun, so this is the same win again. The wallet and the energy stay as they
    // are, but the window still shows the 100 coins and 3 stars of that play.
    GameWin* again = openWin(2700);
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(EnergyManager::getInstance()->getPower(), 4);
    EXPECT_EQ(again->getCoins(), 100);
    EXPECT_EQ(again->getStars(), 3);
    // A new play pays again (a replay now: 3 stars as before, 10 coins).
    tapButton(again, "CloseButton");
    finishClosing();
    PlaySession::begin();
    openWin(2700);
    EXPECT_EQ(coins(), 210);
}

TEST_F(ResultWindowsTest, RecordStampOnlyWhenTheBestScoreIsBeaten) {
    // An equal score is no record; one point more is. playLevel1() sets the best score back to
    // 5000 in each round, so the second round does not depend on the first.
    for (int score : {5000, 5001}) {
        playLevel1(3, 5000);
        GameWin* window = openWin(score);
        EXPECT_EQ(window->isNewRecord(), score > 5000) << score;
        // The stamp comes in with the window's animation, so its visibility is checked only after
        // that has run.
        stepSeconds(2.5f);
        EXPECT_EQ(child(window, "RecordSprite")->isVisible(), score > 5000) << score;
        tapButton(window, "CloseButton");
        finishClosing();
    }
}

// A level's score easily runs to six figures with the bonus moves; the stamp, at its final
// scale, stays clear of it.
TEST_F(ResultWindowsTest, RecordStampLeavesASixFigureScoreReadable) {
    playLevel1(3, 5000);
    GameWin* window = openWin(246000);
    stepSeconds(2.5f);
    engine::Node* score = child(window, "ScoreText");
    engine::Node* record = child(window, "RecordSprite");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(record, nullptr);
    // A bounding box is given in the parent's coordinates, so the two boxes can be compared only
    // if both nodes have the same parent.
    ASSERT_EQ(score->getParent(), record->getParent());
    EXPECT_FLOAT_EQ(record->getScale(), 1.0f);
    EXPECT_FALSE(score->getBoundingBox().intersectsRect(record->getBoundingBox()));
}

TEST_F(ResultWindowsTest, StarsShowOneAfterAnother) {
    playLevel1();
    GameWin* window = openWin(1700);
    // Two stars are won. Their sprites are visible as soon as the window has opened, while opacity
    // and scale need the animation to reach their end values. The third star stays hidden.
    EXPECT_TRUE(child(window, "StarSprite_1")->isVisible());
    EXPECT_TRUE(child(window, "StarSprite_2")->isVisible());
    EXPECT_FALSE(child(window, "StarSprite_3")->isVisible());
    stepSeconds(2.0f);
    EXPECT_EQ(child(window, "StarSprite_2")->getOpacity(), 255);
    EXPECT_FLOAT_EQ(child(window, "StarSprite_2")->getScale(), 1.0f);
}

TEST_F(ResultWindowsTest, NextSetsTheAutoNextAndGoesHomeAfterClosing) {
    playLevel1();
    GameWin* window = openWin(900);
    tapButton(window, "PlayButton");
    EXPECT_EQ(m_home.calls, 0);
    finishClosing();
    // The next button leaves through the home call-back. The static flag tells of the wish to go
    // on, so neither m_next nor m_retry may be called.
    EXPECT_TRUE(GameBase::m_isLevelAutoNext);
    EXPECT_EQ(m_home.calls, 1);
    EXPECT_EQ(m_next.calls + m_retry.calls, 0);
}

TEST_F(ResultWindowsTest, LastLevelHasNoNextButton) {
    for (int level : {199, 200}) {
        loadLevel(level);
        // The levels before this one get one star and one point each, which makes this one the
        // newest; setProgress() fills up the rest of the lists with zeros.
        setProgress(level, std::vector<int>(level - 1, 1), std::vector<int>(level - 1, 1));
        PlaySession::begin();
        GameWin* window = openWin(100000);
        // Level 199 still has a next level and shows the button; level 200 is the last and hides
        // it.
        EXPECT_EQ(child(window, "PlayButton")->isVisible(), level < 200) << level;
        tapButton(window, "CloseButton");
        finishClosing();
    }
}

TEST_F(ResultWindowsTest, ShareSendsTheScoreAndLevelAndKeepsTheWindow) {
    playLevel1();
    // The shared content is kept outside the fixture, so it is emptied first; the count of one
    // below then covers only this tap.
    TQShareSdk::clearSharedContent();
    GameWin* window = openWin(1234);
    tapButton(window, "ShareButton");
    ASSERT_EQ(TQShareSdk::sharedContent().size(), 1u);
    const TQShareSdk::Content& content = TQShareSdk::sharedContent().back().content;
    EXPECT_EQ(content.at("content"), "I scored 1234 points on level 1. Can you beat that?");
    EXPECT_EQ(content.at("description"), "I just cleared level 1!");
    EXPECT_EQ(content.at("type"), "2");
    EXPECT_TRUE(isShowing(window));
}

TEST_F(ResultWindowsTest, LoseKeepsTheWordsOfItsOutlinedTargetApart) {
    loadLevel(12); // a score goal
    GameLose* window = GameLose::create(1500);
    open(window);
    auto* target = dynamic_cast<engine::ui::Text*>(child(window, "TargetText"));
    ASSERT_NE(target, nullptr);
    // Without an outline nothing would narrow the space between the words, and the check below
    // would prove little.
    ASSERT_GT(target->getOutlineSize(), 0);
    // The outlines of both neighbouring letters eat into the gap. If "e s" is 9 wider than "es"
    // and the outline is 2, then 9 - 4 = 5 stays open, more than a third of a space 9 wide.
    const WordGap gap = wordGap(*target);
    EXPECT_GE(gap.open, gap.space / 3) << "\"Target score\" read as one word";
}

TEST_F(ResultWindowsTest, LoseShowsTheGoalsAndRetriesAfterClosing) {
    loadLevel(20); // colour 2: 20, stone 5, floor 9
    setProgress(20, {}, {});
    GameBase* board = GameBase::getInstance();
    // loadLevel() fills only the managers, so the goals and the progress towards them are put on
    // the board by hand. Index 1 is the progress for colour 2 and index 9 that for the floor; the
    // stone goal is expected at 0.
    board->m_winTarget = DataManager::getInstance()->getCurrentStageInfo().winConditions;
    board->m_winCurrent[1] = 12;
    board->m_winCurrent[9] = 4;
    GameLose* window = GameLose::create(4321);
    window->m_homeCallback = m_home.callback();
    window->m_retryCallback = m_retry.callback();
    open(window);
    EXPECT_EQ(textOf(window, "CurScoreText"), "4321");
    std::vector<std::string> goals;
    std::vector<float> xs;
    for (int k = 1; k <= 4; ++k) {
        engine::Node* panel = child(window, "ConditionPanel_" + std::to_string(k));
        if (panel->isVisible()) {
            // The panels hold nodes of the same name, so the search starts at the panel and not at
            // the window.
            auto* text = dynamic_cast<engine::ui::Text*>(UIUtils::seekNodeByName(panel, "GemText"));
            goals.push_back(text->getString());
            xs.push_back(panel->getPositionX());
            // White-outlined on the window's cream card: the figures need a dark colour.
            const engine::Color4B& colour = text->getTextColor();
            // The three channels must average below 160.
            EXPECT_LT(colour.r + colour.g + colour.b, 3 * 160) << text->getString();
        }
    }
    EXPECT_EQ(goals, (std::vector<std::string>{"12/20", "0/5", "4/9"}));
    // Three visible panels stand 116 apart around -3, so a fourth, unused one must not shift the
    // row.
    EXPECT_EQ(xs, (std::vector<float>{-119, -3, 113}));
    EXPECT_FALSE(child(window, "ConditionScorePanel")->isVisible());
    EXPECT_NE(std::find(m_events.begin(), m_events.end(), "GameLose Level_20=Score_4321"),
              m_events.end());
    stepSeconds(0.6f);
    EXPECT_TRUE(child(window, "FailedSprite")->isVisible());
    EXPECT_EQ(child(window, "FailedSprite")->getOpacity(), 255);
    // setProgress() left level 20 with a best score of 0, and the lost 4321 points must not
    // replace it.
    EXPECT_FLOAT_EQ(child(window, "FailedSprite")->getScale(), 1.0f);
    // Nothing is recorded.
    EXPECT_EQ(LevelManager::getInstance()->getLevelBestScore(20), 0);
    tapButton(window, "RestartButton");
    EXPECT_EQ(m_retry.calls, 0);
    finishClosing();
    EXPECT_EQ(m_retry.calls, 1);
    EXPECT_EQ(m_home.calls, 0);
}

TEST_F(ResultWindowsTest, LoseOfAScoreLevelShowsTheScoreGoal) {
    loadLevel(1);
    GameLose* window = GameLose::create(500);
    open(window);
    EXPECT_TRUE(child(window, "ConditionScorePanel")->isVisible());
    // The goal shown is 800, the one-star score of level 1, not the 500 points reached.
    EXPECT_EQ(textOf(window, "ScoreText"), "800");
    tapButton(window, "CloseButton");
    finishClosing();
    EXPECT_FALSE(isShowing(window));
}

} // namespace
