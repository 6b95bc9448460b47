#include "game/progress/LevelManager.h"

LevelManager* LevelManager::getInstance() {
    static LevelManager* instance = new LevelManager();
    return instance;
}
