#include "desktop/LevelStart.h"

#include "engine/base/Log.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameScene.h"
#include "game/screens/PlaySession.h"

namespace desktop {

bool startLevel(int level) {
    if (!DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level)) {
        engine::log("[LevelStart] cannot load the level");
        return false;
    }
    PlaySession::begin();
    return GameScene::startLevel();
}

} // namespace desktop
