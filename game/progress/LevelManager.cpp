/*
 * Hands out the one level progress object, using lambdas that make and delete it.
 */
#include "game/progress/LevelManager.h"

#include "engine/base/Singletons.h"

namespace {
engine::Singleton<LevelManager> s_instance;
} // namespace

LevelManager* LevelManager::getInstance() {
    return s_instance.get([] { return new LevelManager(); },
                          [](LevelManager* instance) { delete instance; });
}
