/*
 * Checks two windows that close by themselves: the goal reminder with its texts and panels, and
 * the countdown before a level. Both are driven by stepping time to just before and just after an
 * expected change, so the step lengths in a test add up and changing one shifts every later check.
 * The window count drops as soon as closing begins, while the window itself is gone only after
 * finishClosing.
 */
#include "Classes/TQLangManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/ui/Text.h"
#include "game/screens/GameReady.h"
#include "game/screens/GameStart.h"
#include "tests/screens/WindowFixture.h"

namespace {

class GoalReminderTest : public WindowFixture {
protected:
    // The goal reminder of `level`, shown and past the manager's opening delay.
    GameStart* show(int level) {
        // The opening delay is used up here, so the times in a test count from the real opening.
        loadLevel(level);
        GameStart* window = GameStart::create();
        keep(window);
        window->showWindow();
        stepSeconds(TQWindowsManager::OPEN_DELAY);
        return window;
    }
    std::string text(TQWindow* window, const char* name) {
        auto* node = dynamic_cast<engine::ui::Text*>(child(window, name));
        return node ? node->getString() : "<none>";
    }
    static std::string local(const char* key) {
        return TQLangManager::getInstance()->getLocalString(key);
    }
};

// The window is still counted at 0.7 + 0.7 = 1.4 s and no longer at 1.55 s. The tap in between
// must neither close it early nor reach the scene behind it, hence zero scene taps.
TEST_F(GoalReminderTest, ClosesItselfOneAndAHalfSecondsAfterItsOpeningWhateverIsTapped) {
    GameStart* window = show(1);
    keep(window);
    stepSeconds(0.7f);
    tapNode(window->getContentNode());
    stepSeconds(0.7f); // 1.4 s
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 1);
    stepSeconds(0.15f); // 1.55 s
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
    finishClosing();
    EXPECT_FALSE(isShowing(window));
    EXPECT_EQ(m_sceneTaps, 0);
}

TEST_F(GoalReminderTest, ScoreLevelShowsTheScoreGoalAndItsText) {
    GameStart* window = show(1);
    EXPECT_TRUE(child(window, "ScorePanel")->isVisible());
    EXPECT_FALSE(child(window, "ConditionPanel")->isVisible());
    EXPECT_EQ(text(window, "ScoreText"), "800");
    EXPECT_EQ(text(window, "TargetText"), local("condition_score_step"));
}

TEST_F(GoalReminderTest, TimedScoreLevelSpeaksOfTime) {
    GameStart* window = show(6);
    EXPECT_EQ(text(window, "TargetText"), local("condition_score_time"));
}

TEST_F(GoalReminderTest, CollectionLevelCentresOnePanelPerGoal) {
    GameStart* window = show(20); // colour 2: 20, stone 5, floor 9
    EXPECT_FALSE(child(window, "ScorePanel")->isVisible());
    EXPECT_TRUE(child(window, "ConditionPanel")->isVisible());
    EXPECT_EQ(text(window, "TargetText"), local("condition_gem_step"));
    std::vector<std::string> counts;
    std::vector<float> xs;
    // Panels without a goal are hidden, not removed, so all four are looked up and only the
    // visible ones counted.
    for (int k = 1; k <= 4; ++k) {
        engine::Node* panel = child(window, "ConditionPanel_" + std::to_string(k));
        if (panel->isVisible()) {
            auto* count =
                dynamic_cast<engine::ui::Text*>(UIUtils::seekNodeByName(panel, "GemText"));
            counts.push_back(count->getString());
            xs.push_back(panel->getPositionX());
        }
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"20", "5", "9"}));
    // Three panels stand 130 apart around 360, the middle of a 720 wide screen: (230 + 490) / 2 =
    // 360.
    EXPECT_EQ(xs, (std::vector<float>{230, 360, 490}));
}

class CountDownTest : public WindowFixture {};

TEST_F(CountDownTest, ThreeTwoOneGoThenCloses) {
    GameReady* window = GameReady::create(READY_COUNTDOWN);
    ASSERT_NE(window, nullptr);
    keep(window);
    window->showWindow();
    auto shown = [&](const char* name) { return child(window, name)->isVisible(); };
    stepSeconds(0.55f);
    EXPECT_FALSE(shown("3Sprite"));
    stepSeconds(0.1f); // 0.65 s
    EXPECT_TRUE(shown("3Sprite"));
    stepSeconds(0.9f); // 1.55 s
    EXPECT_FALSE(shown("3Sprite"));
    EXPECT_TRUE(shown("2Sprite"));
    stepSeconds(0.9f); // 2.45 s
    EXPECT_TRUE(shown("1Sprite"));
    stepSeconds(0.8f); // 3.25 s
    EXPECT_FALSE(shown("GoSprite"));
    stepSeconds(0.1f); // 3.35 s
    EXPECT_TRUE(shown("GoSprite"));
    stepSeconds(0.95f); // 4.3 s
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 1);
    stepSeconds(0.1f); // 4.4 s
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
    finishClosing();
    EXPECT_FALSE(isShowing(window));
}

} // namespace
