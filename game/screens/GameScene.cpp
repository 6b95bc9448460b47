/*
 * Hosts one level and feeds its rules engine from touches, the back key and the frame clock.
 * Creation runs from startLevel through createScene and create to init, which builds the GameLogic
 * that the destructor later releases. Both ways out of the level set m_leaving; from then on no
 * new touch is taken and neither update nor hostStep advances the rules. Frames normally reach the
 * rules through update, or through hostStep when the host does the stepping.
 */
#include "game/screens/GameScene.h"

#include "Classes/TQAudioManager.h"
#include "Classes/TQWindowsManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/textures/SpriteFrameCache.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameUI.h"

#include <utility>

namespace {

// Shared by all GameScene objects, so the setting carries over from one level to the next.
bool hostStepped = false;

// Built on the first call, so it is ready whichever of setHomeExit or a level's exit uses it
// first. It stays empty until setHomeExit stores a function.
std::function<void()>& homeExit() {
    static std::function<void()> exit;
    return exit;
}

} // namespace

// A layer whose init fails is deleted at once, so the destructor must cope with one that is only
// partly set up.
GameScene* GameScene::create() {
    auto* layer = new GameScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* GameScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    GameScene* layer = create();
    if (!layer) {
        engine::log("[GameScene] cannot set up the level");
        return nullptr;
    }
    scene->addChild(layer, 0, NODE_NAME);
    return scene;
}

bool GameScene::startLevel() {
    engine::Scene* scene = createScene();
    if (!scene) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    // runWithScene is only for the very first scene; once one is running it has to be replaced
    // instead.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    return true;
}

void GameScene::setHomeExit(std::function<void()> home) {
    homeExit() = std::move(home);
}

bool GameScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // A new level never sees the board of the one before.
    GameBase::clearInstance();
    DataManager::getInstance();
    TQAudioManager::getInstance()->playBackgroundMusic("game_background.mp3", true);
    // The frames are registered before the rules engine is built, so sprites it creates by frame
    // name can find them.
    addBoardSheets();

    m_logic = new GameLogic(this);
    // On failure m_logic stays set: create then deletes this layer, and the destructor releases
    // the engine.
    if (!m_logic->init()) {
        return false;
    }
    // Leaving the level: the rules stop at once, as the next scene only takes over on the next
    // frame and a new play replaces the board singleton now.
    m_logic->getUI()->setSceneExits(
        [this] {
            m_leaving = true;
            startLevel();
        },
        [this] {
            m_leaving = true;
            if (homeExit()) {
                homeExit()();
            } else {
                engine::log("[GameScene] no home to go to");
            }
        });

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    scheduleUpdate();
    return true;
}

GameScene::~GameScene() {
    if (m_logic) {
        m_logic->release();
        m_logic = nullptr;
    }
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    TQAudioManager::getInstance()->unloadEffect("combo.mp3");
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    // The back key is heard only between onEnter and onExit, so a layer that is off the stage does
    // not open the pause window.
    m_backKey.listen(this, [this] {
        if (m_logic) {
            m_logic->ShowGamePause();
        }
    });
}

void GameScene::onExit() {
    engine::Layer::onExit();
    m_backKey.stop();
}

// Gives the touch relative to the layer's anchor point instead of its lower left corner. With a
// 720 x 1280 layer anchored at its middle, the local point (400, 700) becomes (40, 60).
engine::Vec2 GameScene::touchPoint(const engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    return convertToNodeSpace(touch->getLocation()) -
           engine::Vec2(size.width * anchor.x, size.height * anchor.y);
}

// A touch refused here gets no moved or ended calls. One accepted before m_leaving was set is
// still followed to its end, as the other two handlers test only m_logic.
bool GameScene::onTouchBegan(engine::Touch* touch) {
    return m_logic && !m_leaving && m_logic->mTouchBegan(touchPoint(touch));
}

void GameScene::onTouchMoved(engine::Touch* touch) {
    if (m_logic) {
        m_logic->mTouchMoved(touchPoint(touch));
    }
}

void GameScene::onTouchEnded(engine::Touch* touch) {
    if (m_logic) {
        m_logic->mTouchEnded(touchPoint(touch));
    }
}

const std::vector<std::string>& GameScene::boardSheets() {
    static const std::vector<std::string> sheets = {
        "plist/Gems.plist",
        "plist/NewGems.plist",
        "plist/Blocks.plist",
        "plist/normal_bomb_effect.plist",
        "plist/special_bomb_effect.plist",
        "plist/block_bomb_effect.plist",
    };
    return sheets;
}

void GameScene::addBoardSheets() {
    for (const std::string& sheet : boardSheets()) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
}

void GameScene::setHostStepped(bool stepped) {
    hostStepped = stepped;
}

// Does not look at hostStepped: calling this while the flag is off would advance the rules twice
// in a frame.
void GameScene::hostStep(float dt) {
    if (m_logic && !m_leaving) {
        m_logic->GameUpdate(dt);
    }
}

void GameScene::update(float dt) {
    if (!m_logic || m_leaving || hostStepped) {
        return;
    }
    // The rules step before the windows are checked, so a window opened during this step pauses
    // them from the next frame on.
    m_logic->GameUpdate(dt);
    // Windows pause the rules while they are open or closing; other states are the rules' own.
    const bool windows = TQWindowsManager::getInstance()->hasWindowsShowed();
    if (windows && m_logic->m_state == STATE_PLAYING) {
        m_logic->m_state = STATE_PAUSED;
    } else if (!windows && m_logic->m_state == STATE_PAUSED) {
        m_logic->m_state = STATE_PLAYING;
    }
}
