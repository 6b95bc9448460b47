/*
 * Fills the world map's link table with lambdas that create screens or touch GameBase's static
 * state only when they are called, so installing them builds nothing.
 */
#include "game/screens/WorldSceneLinks.h"

#include "engine/director/Director.h"
#include "game/board/GameBase.h"
#include "game/progress/DataManager.h"
#include "game/progress/WorldScene.h"
#include "game/screens/GameScene.h"
#include "game/screens/GameStartShow.h"

void installWorldSceneLinks() {
    WorldLinks& links = WorldScene::links();
    links.openLevelStart = [](std::function<void()> start) {
        GameStartShow* window = GameStartShow::create();
        if (!window) {
            return false;
        }
        window->m_startCallback = std::move(start);
        window->showWindow();
        return true;
    };
    links.createGameScene = [] { return GameScene::createScene(); };
    links.releaseBoard = [] { GameBase::clearInstance(); };
    // Reading consumes the flag: it is cleared before the old value is returned, so one request is
    // answered once and a second call gives false until it is set again.
    links.takeAutoNext = [] {
        const bool next = GameBase::m_isLevelAutoNext;
        GameBase::m_isLevelAutoNext = false;
        return next;
    };
    GameScene::setHomeExit([] {
        const int played = DataManager::getInstance()->getCurrentStage();
        engine::Director::getInstance()->replaceScene(WorldScene::scene(played));
    });
}
