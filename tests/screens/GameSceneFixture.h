#pragma once

#include "Classes/TQWindowsManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameScene.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDir.h"

// A level played in a game scene on the built assets, driven as a player drives it: frames
// stepped, the back key, saved data in a fresh folder.
class GameSceneFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Director::getInstance()->setFrameSize({720, 1280});
        AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(M3_ASSET_DIR);
        files->setSearchPaths(AppDelegate::searchPaths());
        engine::setAudioBackend(nullptr);
        engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
        DataManager::getInstance()->loadGameData();
    }
    void TearDown() override {
        if (m_layer) {
            m_layer->removeFromParentAndCleanup(true);
            m_layer = nullptr;
        }
        step();
        SceneFixture::TearDown();
    }

    // Level `level` played in a game scene added to the running scene.
    void play(int level) {
        ASSERT_TRUE(DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level));
        m_layer = GameScene::create();
        ASSERT_NE(m_layer, nullptr);
        scene()->addChild(m_layer, 0, GameScene::NODE_NAME);
        step();
    }
    GameLogic* logic() const { return m_layer->getLogic(); }
    static int windows() { return TQWindowsManager::getInstance()->getWindowCount(); }
    static void backKey() {
        engine::Director::getInstance()->getEventDispatcher()->dispatchKeyReleased(
            engine::KeyCode::KEY_BACK);
    }
    // Steps until `done` holds or `seconds` have passed; whether it holds.
    template <class Done> bool stepUntil(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
            step();
        }
        return done();
    }
    // Closes with the back key each window the level opens (the goal reminder, then the
    // tutorial tip it leads to) until none is left and the board waits for the player.
    void closeOpeningWindows() {
        ASSERT_TRUE(stepUntil([] { return windows() > 0; }, 20)) << "no window opened";
        for (int round = 0; round < 5; ++round) {
            stepSeconds(1.2f);
            if (windows() == 0) {
                break;
            }
            backKey();
        }
        ASSERT_EQ(windows(), 0);
        ASSERT_TRUE(stepUntil([this] { return logic()->isInCustomTime(); }, 10));
    }

    GameScene* m_layer = nullptr;

private:
    testing_support::TempDir m_dir;
};
