#include "tests/board/BoardFixture.h"

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"

void BoardFixture::SetUp() {
    SceneFixture::SetUp();
    engine::Director::getInstance()->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    engine::FileUtils::getInstance()->setResourceRoot(M3_TEST_DATA_DIR "/levels");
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

void BoardFixture::dealAll() {
    // The dealing list is the planner's to run; here each record fires at its delay.
    auto* base = GameBase::getInstance();
    for (auto& record : m_logic->m_delayGemCreates) {
        base->gem(record->pos)->newGem(record->code);
    }
    m_logic->m_delayGemCreates.clear();
}
