// The application object's start-up and its background and foreground calls, headless: what a
// player would find after launching (the title, the saved game, the services set up from the
// settings) and what minimising and restoring the window do.

#include "game/app/AppDelegate.h"
#include "Classes/NativeBridge/TQAdsManager.h"
#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/TQAudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/StartScene.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/WorldScene.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Launches the application object on the shipped assets, with a temporary directory as both the
// writable path and the home of the key-value store, so what a launch saves lands there. Sound
// goes to a headless backend that the tests question about tracks, music state and preloaded
// effects.
class AppDelegateTest : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(M3_ASSET_DIR);
        files->setSearchPaths({});
        files->setWritablePath(m_dir.path());
        auto audio = std::make_unique<engine::HeadlessAudioBackend>();
        // The plain pointer has to be taken before the move, which leaves `audio` null; the engine
        // owns the backend from then on.
        m_audio = audio.get();
        engine::setAudioBackend(std::move(audio));
        engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
    }
    // The director, the scene factory, the search paths and the audio backend outlive a test
    // object, so they are put back here or the next test would begin with this one's. m_audio must
    // not be used once the backend has been handed back.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        StartScene::setNextSceneFactory(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::setAudioBackend(nullptr);
        SceneFixture::TearDown();
    }

    // A saved game and service settings as a previous run and the publisher left them.
    void writeSavedGame(int coins, int unlocked) {
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        store->setIntegerForKey("game_coin", coins);
        store->setIntegerForKey("UnlockLevelNum", unlocked);
        // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper alone;
        // the calling test goes on.
        ASSERT_TRUE(store->flush());
        store->setDataDirectory(m_dir.path()); // read back from the file, as a new process does
    }

    // Looks at the first child of the running scene. Null covers three cases: no scene runs, the
    // scene has no children, or its first child is of another type, so a test can use null to show
    // that the title is absent.
    static StartScene* runningTitle() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<StartScene*>(scene->getChildren().front());
    }

    // Declared before m_app, so it is destroyed after it: members go in reverse order, and the
    // directory outlives the application object.
    testing_support::TempDir m_dir;
    engine::HeadlessAudioBackend* m_audio = nullptr;
    AppDelegate m_app;
};

// Follows the saved values from the file to the managers: 1234 coins and level 7 are flushed, read
// back and must then appear in CoinManager and LevelManager. The two ad units are expected to give
// one provider, not two.
TEST_F(AppDelegateTest, StartUpShowsTheTitleOnTheSavedGameWithTheServicesSetUp) {
    writeSavedGame(1234, 7);
    // The unnamed stream closes at the end of this statement, so the settings are completely
    // written before the launch below.
    std::ofstream(m_dir.file("services.json"))
        << R"({"admob_banner": "unit/banner", "admob_fullscreen": "unit/full"})";

    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
    step();

    ASSERT_NE(runningTitle(), nullptr) << "the first scene is the title";
    EXPECT_EQ(m_audio->currentTrack(), "menu_background.mp3");
    EXPECT_EQ(m_audio->musicState(), engine::HeadlessAudioBackend::MusicState::Playing);
    EXPECT_EQ(CoinManager::getInstance()->getCurrentCoin(), 1234);
    EXPECT_EQ(LevelManager::getInstance()->getUnlockedMaxLevel(), 7);
    EXPECT_EQ(TQAdsManager::getInstance()->getProviders().size(), 1u)
        << "the ad units of the settings reach the ad service";
    EXPECT_TRUE(TQAnalytics::getInstance()->isSessionStarted());
    // The list names the menu music twice; a sound is loaded once.
    EXPECT_EQ(m_audio->preloadedEffects(),
              (std::vector<std::string>{"menu_background.mp3", "game_background.mp3"}));
    // The title's start button leads to the world map.
    runningTitle()->onPlayClicked();
    step();
    engine::Scene* map = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(dynamic_cast<WorldScene*>(map->getChildByName(WorldScene::NODE_NAME)), nullptr);
}

// The host's two entries must stay in front, where they are searched first, and the five of the
// game follow in their own order. "game" is then listed twice, seven entries in all, which shows
// that an entry already present is neither skipped nor moved.
TEST_F(AppDelegateTest, SearchPathsAreAppendedAfterTheHostsOwnEvenWhenPresent) {
    engine::FileUtils::getInstance()->setSearchPaths({"host", "game"});
    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"host", "game", "ccs", "sounds", "game/world", "game",
                                        "game/en"}));
}

// The store writes into m_dir, so a save during the launch or the three frames after it would show
// up as this file.
TEST_F(AppDelegateTest, AStartWithNothingToSaveWritesNoFile) {
    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
    step(3);
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("settings.dat")));
}

// The handed-in function takes the title's place, and its result becomes the result of the launch:
// true lets it succeed, false makes it fail.
TEST_F(AppDelegateTest, FirstSceneCanBeHandedInInPlaceOfTheTitle) {
    bool ran = false;
    // Capturing `ran` by reference works because the function is called during the launch below,
    // while the local still exists.
    m_app.setFirstScene([&ran] {
        ran = true;
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    });
    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
    EXPECT_TRUE(ran);
    EXPECT_EQ(runningTitle(), nullptr);

    // A second application object is used so that the failing function meets a launch of its own.
    AppDelegate failing;
    failing.setFirstScene([] { return false; });
    EXPECT_FALSE(failing.applicationDidFinishLaunching());
}

// Checks pausing by the frame counter: five steps in the background must leave it as it was, and
// two steps after the return must add exactly two.
TEST_F(AppDelegateTest, BackgroundStopsFramesAndMusicAndSavesForegroundStartsThemAgain) {
    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
    step();
    engine::Director* director = engine::Director::getInstance();
    // A change whose save failed is only in memory until the next flush.
    engine::KeyValueStore::getInstance()->setIntegerForKey("game_coin", 55);

    m_app.applicationDidEnterBackground();
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(m_audio->musicState(), engine::HeadlessAudioBackend::MusicState::Paused);
    const std::uint64_t frames = director->getTotalFrames();
    step(5);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frame runs in the background";
    // Setting the directory again makes the store read its file, so the 55 found afterwards must
    // have been written by the background call and cannot be left over from memory.
    engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getIntegerForKey("game_coin", 0), 55)
        << "going to the background saved";

    // A second background call (minimised, then hidden) changes nothing.
    m_app.applicationDidEnterBackground();
    // One foreground call has to undo both background calls, so the calls must not be counted
    // against each other.
    m_app.applicationWillEnterForeground();
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(m_audio->musicState(), engine::HeadlessAudioBackend::MusicState::Playing);
    step(2);
    EXPECT_EQ(director->getTotalFrames(), frames + 2);
}

// The music is switched off before the round trip, so resuming must respect the setting. Only
// Playing is ruled out, because paused and stopped are equally silent.
TEST_F(AppDelegateTest, ForegroundKeepsMusicTheSettingsSwitchedOff) {
    ASSERT_TRUE(m_app.applicationDidFinishLaunching());
    TQAudioManager::getInstance()->setBackgroundMusicOn(false);
    m_app.applicationDidEnterBackground();
    m_app.applicationWillEnterForeground();
    EXPECT_NE(m_audio->musicState(), engine::HeadlessAudioBackend::MusicState::Playing);
}

} // namespace
