/*
 * Makes the title's next scene, passing -1 as the level.
 */
#include "game/app/HomeScene.h"

#include "game/progress/WorldScene.h"

engine::Scene* createWorldMapScene() {
    return WorldScene::scene(-1);
}
