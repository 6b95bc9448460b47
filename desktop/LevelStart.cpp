/*
 * Puts a chosen level or the world map on screen directly.
 */
#include "desktop/LevelStart.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/progress/DataManager.h"
#include "game/progress/WorldScene.h"
#include "game/screens/GameScene.h"
#include "game/screens/PlaySession.h"

namespace desktop {

bool startLevel(int level) {
    // A failed load returns before a play session begins, so the running scene stays.
    if (!DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level)) {
        engine::log("[LevelStart] cannot load the level");
        return false;
    }
    PlaySession::begin();
    return GameScene::startLevel();
}

bool startWorldMap() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* map = WorldScene::scene(-1);
    // With nothing running there is no scene to replace; the map becomes the first.
    if (director->getRunningScene()) {
        director->replaceScene(map);
    } else {
        director->runWithScene(map);
    }
    return true;
}

} // namespace desktop
