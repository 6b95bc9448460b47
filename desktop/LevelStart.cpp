#include "desktop/LevelStart.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameScene.h"
#include "game/screens/PlaySession.h"

#include <utility>

namespace desktop {

bool startLevel(int level, std::function<void()> home) {
    // The game's search paths, as start-up sets them.
    for (const char* path : {"ccs", "sounds", "game/world", "game", "game/en"}) {
        engine::FileUtils::getInstance()->addSearchPath(path);
    }
    DataManager* data = DataManager::getInstance();
    data->loadGameData();
    if (!data->loadGameMap(GAMEMODE_LEVEL, level)) {
        engine::log("[LevelStart] cannot load the level");
        return false;
    }
    PlaySession::begin();
    GameScene::setHomeExit(std::move(home));
    return GameScene::startLevel();
}

} // namespace desktop
