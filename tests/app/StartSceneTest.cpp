/*
 * Drives the title screen frame by frame through its preload, the appearance of the start button,
 * the change to the next scene and the back key. The fixture replaces the real map by an empty
 * scene and counts how often it is asked for, so a test can tell both that the map was opened and
 * that it was opened once.
 */
#include "game/app/StartScene.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/app/GameExit.h"
#include "game/screens/GamePause.h"
#include "tests/screens/WindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StartSceneTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The function captures the fixture, so it must be taken back in TearDown before this
        // object goes away. m_map keeps the latest scene for comparison with the running one.
        StartScene::setNextSceneFactory([this] {
            ++m_mapsOpened;
            m_map = engine::Scene::create();
            return m_map;
        });
    }
    void TearDown() override {
        StartScene::setNextSceneFactory(nullptr);
        WindowFixture::TearDown();
    }

    // The title entered with `pictures` to load (the shipped list when none is given).
    StartScene* enter(const std::vector<std::string>* pictures = nullptr) {
        StartScene* title = StartScene::create();
        EXPECT_NE(title, nullptr);
        // A null pointer keeps the title's own list, while a pointer to an empty vector replaces
        // it by nothing. The list is set before the title joins the scene, so that it is in place
        // when loading begins.
        if (pictures) {
            title->setList(*pictures);
        }
        scene()->addChild(title);
        return title;
    }

    // Steps `seconds`, recording each text the progress shows.
    void watch(StartScene* title, float seconds) {
        // Counts 60 frames to the second, so 0.5 s is 30 steps. The text is recorded after each
        // step, which leaves the initial 0% out of m_texts.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            step();
            m_texts.push_back(title->getLoadingText()->getString());
        }
    }

    static void backKey() {
        engine::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(
            engine::KeyCode::KEY_BACK);
    }

    int m_mapsOpened = 0;
    engine::Scene* m_map = nullptr;
    std::vector<std::string> m_texts;
};

// Checks three moments: nothing loaded after one frame, the load complete but the button still
// hidden within the next half second, and the button in place of the bar after another 1.5 s, well
// past the 0.9 s delay.
TEST_F(StartSceneTest, LoadsTheMapPictureThenTheStartButtonOpensTheMap) {
    StartScene* title = enter();
    EXPECT_EQ(title->getLoadingText()->getString(), "Loading...0%");
    EXPECT_FALSE(title->getStartButton()->isVisible());
    step();
    EXPECT_EQ(title->getLoadedCount(), 0) << "the first frame is drawn before the preload";

    watch(title, 0.5f);
    EXPECT_EQ(title->getLoadedCount(), 1);
    EXPECT_FLOAT_EQ(title->getLoadingBar()->getPercent(), 100.0f);
    EXPECT_EQ(m_texts.back(), "Loading...100%");
    EXPECT_FALSE(title->getStartButton()->isVisible()); // shown 0.9 s after the load

    watch(title, 1.5f);
    EXPECT_TRUE(title->getStartButton()->isVisible());
    EXPECT_FALSE(title->getLoadingBar()->isVisible());

    tapNode(title->getStartButton());
    step();
    EXPECT_EQ(m_mapsOpened, 1);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), m_map);
}

// All three names must count as loaded, including one that is meant to find no picture; otherwise
// the progress would stop short of 100 and the button would not appear.
TEST_F(StartSceneTest, ProgressClimbsToAHundredAndFinishesOnce) {
    std::vector<std::string> pictures{"map1_start.jpg", "start_bg.jpg", "no_such_picture.jpg"};
    StartScene* title = enter(&pictures);
    watch(title, 3.0f);
    EXPECT_EQ(title->getLoadedCount(), 3);
    ASSERT_FALSE(m_texts.empty());
    EXPECT_EQ(m_texts.back(), "Loading...100%");
    for (const std::string& text : m_texts) {
        // Cuts off the prefix and lets stoi stop at the percent sign: "Loading...33%" leaves
        // "33%", which reads as 33.
        int percent = std::stoi(text.substr(std::string("Loading...").size()));
        EXPECT_LE(percent, 100) << text;
    }
    // One click handler, however many frames ran after the load.
    tapNode(title->getStartButton());
    step();
    EXPECT_EQ(m_mapsOpened, 1);
}

// With an empty list there is no picture whose completion could bring up the button, and a
// percentage would have zero as its divisor.
TEST_F(StartSceneTest, NothingToLoadShowsTheStartButtonAtOnce) {
    std::vector<std::string> none;
    StartScene* title = enter(&none);
    watch(title, 1.5f);
    EXPECT_TRUE(title->getStartButton()->isVisible());
}

TEST_F(StartSceneTest, LayoutNodesFollowTheScreenHeight) {
    // The layout puts the start button 420 below the panel's centre, for a height of 1400.
    StartScene* title = enter();
    // 420 x 1280 / 1400 is 384, so the button is expected at -384.
    EXPECT_FLOAT_EQ(title->getStartButton()->getPositionY(), -420.0f * 1280.0f / 1400.0f);
}

// Presses back three times with a different window state each time: over the pause window it
// closes that, with no window it opens the exit dialog, and over the dialog it closes it again
// without ending the game.
TEST_F(StartSceneTest, BackKeyClosesTheTopWindowThenAsksBeforeLeaving) {
    enter();
    step();
    GamePause* pause = GamePause::create();
    open(pause);
    backKey();
    finishClosing();
    EXPECT_FALSE(isShowing(pause));
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);

    backKey();
    // Gives the dialog time to finish opening before the next key press.
    stepSeconds(1.2f);
    ASSERT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 1);
    EXPECT_NE(dynamic_cast<GameExit*>(TQWindowsManager::getInstance()->getTopWindow()), nullptr);

    backKey(); // the dialog is the top window: back dismisses it
    finishClosing();
    EXPECT_EQ(TQWindowsManager::getInstance()->getWindowCount(), 0);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

} // namespace
