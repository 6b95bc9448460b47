#include "game/app/HomeScene.h"

#include "Classes/TQWindowsManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GameScene.h"
#include "game/screens/GameStartShow.h"

namespace {

// Until the world map is built: a plain scene that opens the start window of the highest
// level unlocked, as the map's level button does.
class LevelChoiceScene : public engine::Scene {
public:
    static LevelChoiceScene* create() {
        auto* scene = new LevelChoiceScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    void onEnter() override {
        engine::Scene::onEnter();
        if (m_opened) {
            return;
        }
        m_opened = true;
        const int level =
            std::min(LevelManager::getInstance()->getUnlockedMaxLevel(), DataManager::kLevelCount);
        if (!DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level)) {
            engine::log("[HomeScene] cannot load the level");
            return;
        }
        if (GameStartShow* window = GameStartShow::create()) {
            window->m_startCallback = [] {
                TQWindowsManager::getInstance()->closeAllWindows();
                GameScene::startLevel();
            };
            window->showWindow();
        }
    }

private:
    bool m_opened = false;
};

} // namespace

engine::Scene* createWorldMapScene() {
    return LevelChoiceScene::create();
}

bool showWorldMap() {
    engine::Scene* home = createWorldMapScene();
    if (!home) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(home);
    } else {
        director->runWithScene(home);
    }
    return true;
}
