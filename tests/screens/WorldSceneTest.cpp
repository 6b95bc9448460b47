/*
 * Puts a real world map into a running scene and checks what a player sees and reaches from it:
 * level buttons, scrolling, the unlock walk, the energy count-down, settings, shops and the back
 * key. A test first writes progress or wallet, then enters a map, taps or steps time, and reads
 * widgets, managers or the fixture's recorders. Progress has to be set before the map is entered,
 * because the map takes its button states and starting position from it. The clock, the map's
 * links and the first-map flag are shared beyond a single map, so the fixture puts them into a
 * known state before each test.
 */
#include "game/progress/WorldScene.h"
#include "Classes/TQAudioManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/progress/CoinBuyScene.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DailySign.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyBuy.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GameScene.h"
#include "game/screens/GameStartShow.h"
#include "game/screens/WorldSceneLinks.h"
#include "tests/screens/WindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Seconds, not milliseconds. The value is below the 32-bit limit of 2,147,483,647, so the casts to
// int32_t for the recovery time lose nothing.
constexpr std::int64_t kNow = 1'800'000'000;
// A map picture is 624 pixels high shown at 5/3.
constexpr float kPictureHeight = 1040;

class WorldSceneTest : public WindowFixture {
protected:
    // The base goes first, since it builds the scene and saved data the rest relies on. The links
    // are replaced before a map exists, so no map made by a test starts with other call-backs.
    void SetUp() override {
        WindowFixture::SetUp();
        m_clock = engine::installTestClock(kNow, 0);
        // Starts the recovery interval at the clock's own time. With an older time, a wallet below
        // full energy would regain points as soon as the map looked at it.
        EnergyManager::getInstance()->setLastRecoveryTime(static_cast<std::int32_t>(kNow));
        // Makes maps jump straight to their level. Left true, the first map would scroll for about
        // two seconds, and positions read right after enterMap() would be caught on the way.
        TQWorldScene::isFirstIn = false;
        WorldLinks& links = WorldScene::links();
        // Stands in for the start window. It notes the current stage at the moment of the request,
        // which proves that the map set the stage beforehand, and keeps the start call-back so
        // that a test can act as the Play button.
        links.openLevelStart = [this](std::function<void()> start) {
            m_startWindows.push_back(DataManager::getInstance()->getCurrentStage());
            m_start = std::move(start);
            return true;
        };
        links.openExitWindow = [this] { ++m_exitWindows; };
        // Reading the request also clears it, so one "next" serves one map. A test that finds
        // m_autoNext false again knows that the map asked for it.
        links.takeAutoNext = [this] { return std::exchange(m_autoNext, false); };
    }
    void TearDown() override {
        // The flag is static and outlives the test, so it is not left at the false that SetUp gave
        // it.
        TQWorldScene::isFirstIn = true;
        engine::setClock(nullptr);
        WindowFixture::TearDown();
    }

    // A new map entered in the running scene, as the title or home would show it.
    WorldScene* enterMap(int focusLevel = -1) {
        // The default of -1 lets the map choose: it goes to the newest unlocked level, or to level
        // 200 when the progress stands at 201 because all are passed.
        WorldScene* map = WorldScene::create(focusLevel);
        EXPECT_NE(map, nullptr);
        scene()->addChild(map, 10);
        step();
        return map;
    }

    // Finishes the newest level, so the next map shows its unlock.
    static void winNewestLevel(int stars) {
        // Goes through LevelManager instead of writing progress with setProgress(), because a real
        // finish leaves the unlock marked as not yet shown. That mark makes the next map play the
        // animation.
        LevelManager* levels = LevelManager::getInstance();
        levels->finishLevel(1000, stars, levels->getUnlockedMaxLevel());
    }

    // The texture name is how these tests tell a button's state, as each state has its own
    // picture.
    static std::string image(WorldScene* map, int level) {
        return map->getLevelButton(level)->getNormalTextureName();
    }
    // A missing widget fails the test with its name and yields an empty string, so the remaining
    // checks still run.
    std::string text(WorldScene* map, const char* name) {
        auto* widget = UIUtils::seekNodeByName<engine::ui::Text>(map->getRootNode(), name);
        EXPECT_NE(widget, nullptr) << name;
        return widget ? widget->getString() : "";
    }
    // The assertion leaves only this helper, not the calling test. The step afterwards lets the
    // map act on the tap before the caller looks.
    void tapNamed(WorldScene* map, const char* name) {
        engine::Node* node = UIUtils::seekNodeByName(map->getRootNode(), name);
        ASSERT_NE(node, nullptr) << name;
        tapNode(node);
        step();
    }
    // The content height shown at the middle of the window.
    static float centreContentY(WorldScene* map) {
        // The container's y is 0 at the bottom end and goes negative as the view moves up the map.
        // In a window 1280 high with the container at -500, the middle shows content height 640 +
        // 500 = 1140.
        const float h = engine::Director::getInstance()->getWinSize().height;
        return h / 2 - map->getScrollView()->getInnerContainerPosition().y;
    }
    static void backKey() {
        engine::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(
            engine::KeyCode::KEY_BACK);
    }

    engine::TestClock* m_clock = nullptr;
    // The stage of each start window asked for, in order. Empty means that the map has asked for
    // none.
    std::vector<int> m_startWindows;
    // The call-back from the latest start window request; empty until a level has been opened.
    std::function<void()> m_start;
    int m_exitWindows = 0;
    // Set this before enterMap() to act as a player who pressed "next" after a level.
    bool m_autoNext = false;
};

// Heights get more slack than widths: the map is over 40,000 high, where neighbouring float values
// already lie about 0.004 apart.
void expectNear(const engine::Vec2& actual, const engine::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
}

// One saved progress and what the map must show for it. `unlocked` may be 201, one past the last
// level, which means that all 200 are passed. `starText` is stars earned over stars possible,
// three for each passed level.
struct StateCase {
    const char* name;
    int unlocked;
    std::vector<int> stars;
    const char* starText;
};

class WorldButtonStates : public WorldSceneTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(WorldButtonStates, ShowLockedCurrentAndStarsWithTheStarTotal) {
    const StateCase& c = GetParam();
    setProgress(c.unlocked, c.stars, {});
    WorldScene* map = enterMap();
    ASSERT_EQ(map->getLevelButtonCount(), 200);
    EXPECT_EQ(text(map, "StarText"), c.starText);
    for (int level = 1; level <= 200; ++level) {
        // Despite its name, level_unlocked.png is the picture of a level that is still locked. It
        // is the starting guess here, replaced for the newest and the passed levels.
        std::string expected = "level_unlocked.png";
        if (level == c.unlocked) {
            expected = "level_current.png";
        } else if (level < c.unlocked) {
            // Stars are stored from level 1 at index 0, and a level beyond the list counts as 0
            // stars. In the SixthLevel case, level 4 reads index 3, gets 1 and expects
            // level_1star.png.
            const int stars = level <= static_cast<int>(c.stars.size()) ? c.stars[level - 1] : 0;
            expected = "level_" + std::to_string(stars) + "star.png";
        }
        ASSERT_EQ(image(map, level), expected) << "level " << level;
        // Only unlocked levels carry their number.
        ASSERT_EQ(map->getLevelLabel(level) != nullptr, level <= c.unlocked) << "level " << level;
    }
    // With progress at 201 there is no such button and the result is null. The map then has no
    // newest level, so the marker must be missing as well.
    engine::ui::Button* current = map->getLevelButton(c.unlocked);
    if (current) {
        // The marker stands 100 above the newest level, its pulsing foot below the button.
        ASSERT_NE(map->getLevelTipSprite(), nullptr);
        expectNear(map->getLevelTipSprite()->getPosition(),
                   map->contentPosition(current) + engine::Vec2(0, 100));
        EXPECT_NE(current->getChildByName("LevelFoot"), nullptr);
        expectNear(map->getLevelLabel(c.unlocked)->getPosition(),
                   map->contentPosition(current) + engine::Vec2(0, 20));
    } else {
        EXPECT_EQ(map->getLevelTipSprite(), nullptr);
    }
    // With progress at 1, level 1 is itself the newest and its number sits at +20, so the lower
    // place can be checked only once a level has been passed.
    if (c.unlocked > 1) {
        // Passed levels' numbers sit 30 lower than the newest level's.
        expectNear(map->getLevelLabel(1)->getPosition(),
                   map->contentPosition(map->getLevelButton(1)) + engine::Vec2(0, -10));
    }
}

// The two ends and one middle: nothing passed, so 0 of 0 stars; five passed with 3+2+3+1+2 = 11 of
// 15; and all 200 passed with two stars each, 400 of 600.
INSTANTIATE_TEST_SUITE_P(Progress, WorldButtonStates,
                         ::testing::Values(StateCase{"FirstStart", 1, {}, "0/0"},
                                           StateCase{"SixthLevel", 6, {3, 2, 3, 1, 2}, "11/15"},
                                           StateCase{"AllPassed", 201, std::vector<int>(200, 2),
                                                     "400/600"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorldSceneTest, ButtonsSitOnTheirPicturesRoadsAndTheMapEndsAboveTheLastLevel) {
    setProgress(1, {}, {});
    WorldScene* map = enterMap();
    struct Place {
        int level;
        int picture; // 0-based index of the stacked picture
        engine::Vec2 position;
    };
    // Levels 1-5 on the start picture, 6 on map2, 42 opens the second run, 200 is the last
    // position of the fifth map7 (picture 38).
    const Place places[] = {
        {1, 0, {282, 209}},  {5, 0, {107, 868}},  {6, 1, {153, 131}},
        {41, 7, {195, 882}}, {42, 8, {282, 209}}, {200, 38, {388, 859}},
    };
    for (const Place& place : places) {
        engine::ui::Button* button = map->getLevelButton(place.level);
        ASSERT_NE(button, nullptr) << place.level;
        EXPECT_EQ(button->getTag(), place.level);
        EXPECT_EQ(button->getName(), std::to_string(place.level));
        const engine::Vec2 at = map->contentPosition(button);
        EXPECT_NEAR(at.x, place.position.x, 0.01f) << place.level;
        // Pictures are stacked upwards, so the expected height is the picture's index times 1040
        // plus the place on it. Level 42 has the same place as level 1, eight pictures higher: 8 *
        // 1040 + 209 = 8529.
        EXPECT_NEAR(at.y, place.picture * kPictureHeight + place.position.y, 0.05f) << place.level;
        // Shown at its design size although its picture is scaled.
        EXPECT_NEAR(button->getScale() * button->getParent()->getScale(), 1.0f, 1e-5f);
    }
    // 40 pictures, the last cut 120 above its first road position (map8's (592, 91)).
    EXPECT_NEAR(map->getMapHeight(), 39 * kPictureHeight + 91 + 120, 0.05f);
    // The scroll range has to match the map height, 39 * 1040 + 91 + 120 = 40771. Otherwise
    // scrolling would stop short of the top or run past it.
    EXPECT_NEAR(map->getScrollView()->getInnerContainerSize().height, map->getMapHeight(), 0.05f);
}

TEST_F(WorldSceneTest, ScrollCentresTheLevelAndStopsAtBothEnds) {
    setProgress(201, std::vector<int>(200, 3), {});
    WorldScene* map = enterMap(-1);
    const float h = engine::Director::getInstance()->getWinSize().height;
    // All passed: -1 goes to level 200, too near the top to centre: the top end.
    EXPECT_NEAR(map->getScrollView()->getInnerContainerPosition().y, h - map->getMapHeight(), 0.5f);
    // Adding half a window to the centre gives the content height at the window's top edge, here
    // the full 40771. Level 200 stands at 38 * 1040 + 859 = 40379, which leaves 392 above it.
    EXPECT_GT(centreContentY(map) + h / 2, map->contentPosition(map->getLevelButton(200)).y + 300);

    map->jumpToLevel(1); // too low to centre: the bottom end
    EXPECT_NEAR(map->getScrollView()->getInnerContainerPosition().y, 0, 0.01f);
    // Level 120 is far enough from both ends to be centred exactly, unlike levels 1 and 200.
    map->jumpToLevel(120);
    EXPECT_NEAR(centreContentY(map), map->contentPosition(map->getLevelButton(120)).y, 0.5f);

    // A long drag upwards stops with the map's top at the window's top.
    const engine::Vec2 middle(360, h / 2);
    // The finger moves down, which brings higher parts of the map into view. Forty drags of 600
    // are 24,000 in all, more than the way left from level 120, so the last ones push against the
    // end.
    for (int i = 0; i < 40; ++i) {
        touchBegan(middle);
        touchMoved(middle - engine::Vec2(0, 300));
        touchMoved(middle - engine::Vec2(0, 600));
        touchEnded(middle - engine::Vec2(0, 600));
        stepSeconds(0.6f);
    }
    EXPECT_NEAR(map->getScrollView()->getInnerContainerPosition().y, h - map->getMapHeight(), 0.5f);
}

TEST_F(WorldSceneTest, FirstMapOfTheProcessEasesToTheLevelLaterOnesJump) {
    setProgress(60, std::vector<int>(59, 1), {});
    // Undoes the fixture's setting so that this map counts as the first of the process.
    TQWorldScene::isFirstIn = true;
    WorldScene* first = enterMap(-1);
    const float target = first->contentPosition(first->getLevelButton(60)).y;
    EXPECT_TRUE(first->getScrollView()->isAutoScrolling());
    // One step after entering, the view must still be well away from the level; a jump would
    // already have landed on it.
    EXPECT_GT(std::abs(centreContentY(first) - target), 50);
    stepSeconds(2.1f);
    EXPECT_FALSE(first->getScrollView()->isAutoScrolling());
    EXPECT_NEAR(centreContentY(first), target, 0.5f);
    EXPECT_FALSE(TQWorldScene::isFirstIn);

    first->removeFromParent();
    // Asks for level 30 while 60 is the newest, which shows that an explicit level wins over the
    // default choice.
    WorldScene* second = enterMap(30);
    EXPECT_FALSE(second->getScrollView()->isAutoScrolling());
    EXPECT_NEAR(centreContentY(second), second->contentPosition(second->getLevelButton(30)).y,
                0.5f);
}

// One energy state and the texts for it. `secondsRun` is how long ago the last recovery was; a
// negative value puts it in the future, as after a clock set back.
struct EnergyCase {
    const char* name;
    int power;
    std::int64_t secondsRun;
    const char* energyText;
    const char* timeText;
};

class WorldEnergyTexts : public WorldSceneTest, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(WorldEnergyTexts, ShowEnergyAndTheRecoveryCountDown) {
    const EnergyCase& c = GetParam();
    setWallet(1234, 56, c.power);
    // The clock stands still at kNow, so the elapsed time is made by moving the last recovery back
    // by `secondsRun`.
    EnergyManager::getInstance()->setLastRecoveryTime(
        static_cast<std::int32_t>(kNow - c.secondsRun));
    WorldScene* map = enterMap();
    EXPECT_EQ(text(map, "CoinText"), "1234");
    EXPECT_EQ(text(map, "GemText"), "56");
    EXPECT_EQ(text(map, "EnergyText"), c.energyText);
    EXPECT_EQ(text(map, "TimeText"), c.timeText);
}

// A point takes 540 seconds and 8 is full. After 100 seconds 440 are left, 07:20. After 545 one
// point is back and 535 are left, 08:55. Ten intervals would give ten points but stop at 8. A
// recovery time 30 seconds ahead shows 09:00, not 09:30.
INSTANTIATE_TEST_SUITE_P(Texts, WorldEnergyTexts,
                         ::testing::Values(EnergyCase{"Full", 8, 100, "8", "FULL"},
                                           EnergyCase{"HundredSecondsRun", 5, 100, "5", "07:20"},
                                           EnergyCase{"JustRecovered", 5, 0, "5", "09:00"},
                                           EnergyCase{"LastSecond", 5, 539, "5", "00:01"},
                                           EnergyCase{"OnePointRegained", 5, 545, "6", "08:55"},
                                           EnergyCase{"RefilledWhileAway", 5, 540 * 10, "8",
                                                      "FULL"},
                                           EnergyCase{"ClockSetBack", 5, -30, "5", "09:00"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(WorldSceneTest, CountDownTicksAndRegainsAPointWhileTheMapIsShown) {
    setWallet(0, 0, 3);
    EnergyManager::getInstance()->setLastRecoveryTime(static_cast<std::int32_t>(kNow - 538));
    WorldScene* map = enterMap();
    EXPECT_EQ(text(map, "TimeText"), "00:02");
    // Moving the clock changes no text by itself; the short step after it gives the map time to
    // refresh.
    m_clock->advance(1);
    stepSeconds(0.25f);
    EXPECT_EQ(text(map, "TimeText"), "00:01");
    // Now 541 seconds have run since the last recovery: one point at 540, and 1 second of the next
    // interval, which leaves 539, or 08:59.
    m_clock->advance(2);
    stepSeconds(0.25f);
    EXPECT_EQ(text(map, "EnergyText"), "4");
    EXPECT_EQ(text(map, "TimeText"), "08:59");
    // The regained point was saved.
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("game_power", -1), 4);
}

TEST_F(WorldSceneTest, UnlockPlaysOnceBlockingTouchesThenShowsTheNewLevel) {
    setProgress(5, {3, 2, 3, 1}, {});
    winNewestLevel(2);
    ASSERT_FALSE(LevelManager::getInstance()->isUnlockShown());
    WorldScene* map = enterMap(5);
    // The new level still looks locked while the marker walks from level 5.
    ASSERT_NE(map->getChildByTag(WorldScene::UNLOCK_LAYER_TAG), nullptr);
    // The unlock counts as shown as soon as it starts playing, while the blocker is still up, not
    // when it ends.
    EXPECT_TRUE(LevelManager::getInstance()->isUnlockShown());
    EXPECT_EQ(image(map, 6), "level_unlocked.png");
    EXPECT_FALSE(map->getLevelLabel(6)->isVisible());
    expectNear(map->getLevelTipSprite()->getPosition(),
               map->contentPosition(map->getLevelButton(5)) + engine::Vec2(0, 100));
    EXPECT_NEAR(centreContentY(map), map->contentPosition(map->getLevelButton(5)).y, 0.5f);
    tapNode(map->getLevelButton(5)); // swallowed by the blocker
    step();
    EXPECT_TRUE(m_startWindows.empty());

    // Past the end of the animation. From here the view, the marker and the button picture must
    // all have moved on to level 6.
    stepSeconds(2.1f);
    EXPECT_EQ(map->getChildByTag(WorldScene::UNLOCK_LAYER_TAG), nullptr);
    EXPECT_EQ(image(map, 6), "level_current.png");
    EXPECT_TRUE(map->getLevelLabel(6)->isVisible());
    EXPECT_TRUE(map->getLevelButton(6)->getChildByName("LevelFoot")->isVisible());
    expectNear(map->getLevelTipSprite()->getPosition(),
               map->contentPosition(map->getLevelButton(6)) + engine::Vec2(0, 100));
    EXPECT_NEAR(centreContentY(map), map->contentPosition(map->getLevelButton(6)).y, 0.5f);
    EXPECT_TRUE(m_startWindows.empty()); // the player did not ask to go on

    // The next map (home again, or a restart) does not play it again.
    map->removeFromParent();
    WorldScene* again = enterMap(5);
    EXPECT_EQ(again->getChildByTag(WorldScene::UNLOCK_LAYER_TAG), nullptr);
    EXPECT_EQ(image(again, 6), "level_current.png");
}

TEST_F(WorldSceneTest, NextAfterAWinOpensTheNewLevelsStartWindowOnceTheUnlockEnds) {
    setProgress(5, {3, 2, 3, 1}, {});
    winNewestLevel(3);
    m_autoNext = true;
    enterMap(5);
    // 1.9 and then 2.1 seconds lie on either side of the animation's end, so the window must open
    // with that end and not before it.
    stepSeconds(1.9f);
    EXPECT_TRUE(m_startWindows.empty());
    stepSeconds(0.2f);
    EXPECT_EQ(m_startWindows, std::vector<int>{6});
    EXPECT_FALSE(m_autoNext);
}

TEST_F(WorldSceneTest, NextAfterReplayingAnOldLevelOpensTheLevelAfterIt) {
    // Without an unlock the request would stay pending and fire after some later win.
    setProgress(9, {3, 2, 3, 1, 1, 1, 1, 1}, {});
    m_autoNext = true;
    enterMap(3);
    // With no unlock to wait for, the window is asked for within the single step of enterMap(). It
    // is for level 4, the one after the focus level 3, not for the newest level 9.
    EXPECT_EQ(m_startWindows, std::vector<int>{4});
    EXPECT_FALSE(m_autoNext);
}

TEST_F(WorldSceneTest, LevelButtonsOpenTheStartWindowOnlyForUnlockedLevels) {
    setProgress(3, {3, 1}, {});
    WorldScene* map = enterMap(-1);
    // Level 4 is the first one past the newest, so this tests the exact border between locked and
    // open.
    tapNode(map->getLevelButton(4)); // locked
    step();
    EXPECT_TRUE(m_startWindows.empty());
    tapNode(map->getLevelButton(2));
    step();
    tapNode(map->getLevelButton(3));
    step();
    EXPECT_EQ(m_startWindows, (std::vector<int>{2, 3}));
    EXPECT_EQ(LevelManager::getInstance()->getCurrPlayLevel(), 3);
}

TEST_F(WorldSceneTest, PlayFromTheStartWindowClosesWindowsAndReplacesTheMap) {
    setProgress(1, {}, {});
    engine::Scene* game = nullptr;
    // An empty scene takes the place of the level, so nothing of the game is loaded. Its pointer
    // is kept to recognise it as the running scene later.
    WorldScene::links().createGameScene = [&game] {
        game = engine::Scene::create();
        return game;
    };
    WorldScene* map = enterMap(-1);
    tapNode(map->getLevelButton(1));
    step();
    ASSERT_TRUE(m_start);
    // Plays the part of the start window's Play button, with the call-back the map handed over on
    // the tap.
    m_start();
    step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), game);
}

TEST_F(WorldSceneTest, InstalledLinksOpenTheRealStartWindowAndItsPlayButtonTheLevel) {
    // Replaces the fixture's recorders with the game's own links, so it has to come after SetUp
    // and before the map is entered.
    installWorldSceneLinks();
    WorldScene::links().takeAutoNext = nullptr;
    setProgress(2, {3}, {});
    setWallet(0, 0, 5);
    WorldScene* map = enterMap(-1);
    tapNode(map->getLevelButton(2));
    stepSeconds(1.2f);
    auto* start = dynamic_cast<GameStartShow*>(TQWindowsManager::getInstance()->getTopWindow());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(DataManager::getInstance()->getCurrentStage(), 2);
    tapButton(start, "PlayButton");
    stepSeconds(1.0f);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, scene());
    EXPECT_NE(running->getChildByName(GameScene::NODE_NAME), nullptr);
    // Starting the level cost one of the five energy points.
    EXPECT_EQ(EnergyManager::getInstance()->getPower(), 4);
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
    // This exit is static, so it is cleared rather than left set for later tests.
    GameScene::setHomeExit(nullptr);
}

TEST_F(WorldSceneTest, SettingsPanelIgnoresASecondTapWhileItMoves) {
    WorldScene* map = enterMap();
    engine::Node* sound = UIUtils::seekNodeByName(map->getRootNode(), "SoundButton");
    engine::Node* panel = UIUtils::seekNodeByName(map->getRootNode(), "SettingsBgSprite");
    // Read before the first tap, as the base for both the risen and the returned position.
    const float closedY = panel->getPositionY();
    EXPECT_FALSE(sound->isVisible());
    tapNamed(map, "SettingsButton");
    EXPECT_TRUE(map->isSettingsBusy());
    tapNamed(map, "SettingsButton"); // ignored: the panel keeps opening
    // The opening has two stages: at 0.6 seconds the panel counts as open but is still busy, and
    // by 0.75 seconds it accepts taps again.
    stepSeconds(0.6f);
    EXPECT_TRUE(map->isSettingsOpen());
    EXPECT_TRUE(map->isSettingsBusy()); // still settling
    stepSeconds(0.15f);
    EXPECT_FALSE(map->isSettingsBusy());
    EXPECT_TRUE(sound->isVisible());
    EXPECT_NEAR(sound->getScale(), 1.0f, 1e-4f);
    // Risen once, not twice.
    EXPECT_NEAR(panel->getPositionY(), closedY + WorldScene::SETTINGS_RISE, 0.01f);
    EXPECT_NEAR(panel->getScaleY(), 1.0f, 1e-4f);

    tapNamed(map, "SettingsButton");
    tapNamed(map, "SettingsButton"); // ignored: the panel keeps closing
    stepSeconds(0.8f);
    EXPECT_FALSE(map->isSettingsOpen());
    EXPECT_FALSE(map->isSettingsBusy());
    EXPECT_FALSE(sound->isVisible());
    EXPECT_NEAR(panel->getPositionY(), closedY, 0.01f);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(WorldSceneTest, SwitchesTurnMusicAndSoundOffAndShowIt) {
    WorldScene* map = enterMap();
    tapNamed(map, "SettingsButton");
    // The switches stay hidden until the panel has opened, so the taps have to wait for it.
    stepSeconds(1.0f);
    auto* sound = UIUtils::seekNodeByName<engine::ui::Button>(map->getRootNode(), "SoundButton");
    auto* effect = UIUtils::seekNodeByName<engine::ui::Button>(map->getRootNode(), "EffectButton");
    EXPECT_EQ(sound->getNormalTextureName(), WorldScene::SOUND_ON);
    tapNode(sound);
    tapNode(effect);
    step();
    EXPECT_FALSE(TQAudioManager::getInstance()->isBackgroundMusicOn());
    EXPECT_FALSE(TQAudioManager::getInstance()->isSoundEffectOn());
    EXPECT_EQ(sound->getNormalTextureName(), WorldScene::SOUND_OFF);
    EXPECT_EQ(effect->getNormalTextureName(), WorldScene::EFFECT_OFF);
    // A new map shows the saved switches.
    map->removeFromParent();
    // Built from scratch, so its pictures come from the stored switch state and not from the old
    // map's buttons.
    WorldScene* next = enterMap();
    EXPECT_EQ(UIUtils::seekNodeByName<engine::ui::Button>(next->getRootNode(), "EffectButton")
                  ->getNormalTextureName(),
              WorldScene::EFFECT_OFF);
}

TEST_F(WorldSceneTest, BarButtonsOpenTheirShopPagesAndWindowsAndCloseTheSettings) {
    WorldScene* map = enterMap();
    tapNamed(map, "SettingsButton");
    stepSeconds(1.0f);
    struct Shop {
        const char* button;
        int page;
    };
    for (const Shop& shop :
         {Shop{"CoinButton", CoinBuyScene::COIN_PAGE}, Shop{"GemButton", CoinBuyScene::GEM_PAGE},
          Shop{"ShopButton", CoinBuyScene::GEM_PAGE}}) {
        // The settings panel was opened once, before the loop. The first round therefore checks
        // that leaving closes it, and the later ones that it stays closed.
        tapNamed(map, shop.button);
        step();
        ASSERT_NE(CoinBuyScene::openShop(), nullptr) << shop.button;
        EXPECT_EQ(CoinBuyScene::openShop()->getPage(), shop.page) << shop.button;
        // Goes back to the map, whose buttons the next round needs. The step lets the shop go
        // away, which openShop() then confirms by returning null.
        engine::Director::getInstance()->popScene();
        stepSeconds(1.0f);
        ASSERT_EQ(CoinBuyScene::openShop(), nullptr);
        // Leaving for the shop closed the settings panel.
        EXPECT_FALSE(map->isSettingsOpen());
    }

    tapNamed(map, "EnergyButton");
    stepSeconds(1.0f);
    EXPECT_NE(dynamic_cast<EnergyBuy*>(TQWindowsManager::getInstance()->getTopWindow()), nullptr);
    // The energy window has to go first, because the next check looks at whichever window is on
    // top.
    TQWindowsManager::getInstance()->closeWindow();
    stepSeconds(0.5f);
    tapNamed(map, "DailySignButton");
    stepSeconds(1.0f);
    EXPECT_NE(dynamic_cast<DailySign*>(TQWindowsManager::getInstance()->getTopWindow()), nullptr);
}

TEST_F(WorldSceneTest, BackKeyClosesTheTopWindowThenAsksToLeave) {
    WorldScene* map = enterMap();
    tapNamed(map, "DailySignButton");
    stepSeconds(1.0f);
    ASSERT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 1);
    // One key press must do one thing: it closes the window and leaves the exit count at 0. With
    // no window left, the next press asks to leave.
    backKey();
    stepSeconds(0.5f);
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
    EXPECT_EQ(m_exitWindows, 0);
    backKey();
    EXPECT_EQ(m_exitWindows, 1);
    // Gone from the screen, the map no longer answers the key.
    map->removeFromParent();
    backKey();
    EXPECT_EQ(m_exitWindows, 1);
}

} // namespace
