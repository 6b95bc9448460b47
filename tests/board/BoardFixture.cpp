#include "tests/board/BoardFixture.h"

#include <filesystem>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"

std::string BoardFixture::levelFixtureRoot() {
    return (std::filesystem::path(M3_TEST_DATA_DIR) / "levels").string();
}

void BoardFixture::SetUp() {
    SceneFixture::SetUp();
    engine::Director::getInstance()->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    engine::FileUtils::getInstance()->setResourceRoot(levelFixtureRoot());
    DataManager::getInstance()->reset();
    LevelManager::getInstance()->reset();
    GameBase::clearInstance();
    engine::seedRandom(1234);
}

void BoardFixture::TearDown() {
    if (m_logic) {
        m_logic->release();
        m_logic = nullptr;
    }
    GameBase::clearInstance();
    DataManager::getInstance()->reset();
    SceneFixture::TearDown();
}

bool BoardFixture::loadLevel(int level) {
    return DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level);
}

GameLogic* BoardFixture::startLevel(int level) {
    EXPECT_TRUE(loadLevel(level)) << "level " << level;
    m_logic = new GameLogic(scene());
    EXPECT_TRUE(m_logic->initStage());
    return m_logic;
}

float BoardFixture::dealAll() {
    float seconds = 0;
    while (!m_logic->m_delayGemCreates.empty() || !m_logic->m_delayGemClears.empty()) {
        m_logic->updateScaleInAndOutGems(testing_support::FRAME_DT);
        step();
        seconds += testing_support::FRAME_DT;
    }
    return seconds;
}
