/*
 * Sets up a running scene with real game data, on which the window tests open, tap and close
 * windows. SetUp() prepares the screen, the assets and the data in that order, then redirects
 * analytics, shop and energy calls into the fixture's members, and puts a HUD behind the windows.
 * The tests then call loadLevel(), setProgress() and setWallet() before they create a window, and
 * open() before they tap. TearDown() undoes the redirections.
 */
#include "tests/screens/WindowFixture.h"

#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/TQAudioManager.h"
#include "Classes/TQWindowsManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/textures/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/AutoSceneSize.h"
#include "game/board/GameBase.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GameUI.h"
#include "game/screens/ShopLinks.h"

void WindowFixture::SetUp() {
    SceneFixture::SetUp();
    engine::Director::getInstance()->setFrameSize({720, 1280});
    AutoSceneSize::getInstance()->setVirtualScreenWidth(720);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The plist below is named by a relative path, so the resource root and the search paths have
    // to be set first.
    files->setResourceRoot(M3_ASSET_DIR);
    files->setSearchPaths(AppDelegate::searchPaths());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/Gems.plist");
    engine::setAudioBackend(nullptr);

    engine::KeyValueStore::getInstance()->setDataDirectory(m_dir.path());
    // This static flag outlives a test, and a tap on the win window's next button sets it.
    GameBase::m_isLevelAutoNext = false;
    DataManager::getInstance()->loadGameData();

    // Turns an event into one line that tests can search for: GameReturnHome with Level 7 becomes
    // "GameReturnHome Level=7".
    TQAnalytics::getInstance()->setEventSink([this](const TQAnalyticsEvent& event) {
        std::string line = event.name;
        for (const auto& [key, value] : event.params) {
            line += " " + key + "=" + value;
        }
        m_events.push_back(line);
    });
    ShopLinks::getInstance()->setShopOpener([this](int type) { m_shops.push_back(type); });
    ShopLinks::getInstance()->setEnergyOpener([this] { ++m_energyWindows; });

    // The level behind the windows: its HUD, and a listener that counts the taps reaching it.
    m_hud = GameUI::create();
    m_hud->drawNormalBackground();
    scene()->addChild(m_hud);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch. The count shows whether a window let a tap through to the
    // level.
    listener->onTouchBegan = [this](engine::Touch*) {
        ++m_sceneTaps;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, m_hud);
    step();
}

void WindowFixture::TearDown() {
    m_kept.clear();
    // The sink and the openers capture this fixture, so they must be gone before it is destroyed.
    TQAnalytics::getInstance()->setEventSink(nullptr);
    ShopLinks::getInstance()->setShopOpener(nullptr);
    ShopLinks::getInstance()->setEnergyOpener(nullptr);
    SceneFixture::TearDown();
}

void WindowFixture::loadLevel(int level) {
    // A failed assertion leaves only this helper, not the calling test; the current level then
    // stays unchanged.
    ASSERT_TRUE(DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, level)) << level;
    LevelManager::getInstance()->setCurrPlayLevel(level);
}

void WindowFixture::setProgress(int unlocked, std::vector<int> stars, std::vector<int> scores) {
    // The saved lists always hold every level.
    stars.resize(DataManager::kLevelCount, 0);
    // Shorter lists are filled up with zeros: {3} gives level 1 three stars and every other level
    // none.
    scores.resize(DataManager::kLevelCount, 0);
    LevelManager::getInstance()->initLevelData(unlocked, std::move(stars), std::move(scores));
}

void WindowFixture::setWallet(int coins, int gems, int power) {
    CoinManager::getInstance()->initCoinAmount(coins);
    CoinManager::getInstance()->initGemAmount(gems);
    EnergyManager::getInstance()->setPower(power);
}

void WindowFixture::open(TQWindow* window) {
    ASSERT_NE(window, nullptr);
    // Tests still use the pointer after the window has closed, so it is held until TearDown().
    keep(window);
    window->showWindow();
    // The manager's delay, then 0.4 + 0.12 + 0.1 s of slide.
    stepSeconds(0.4f + 0.62f + 0.05f);
}

engine::Node* WindowFixture::child(TQWindow* window, const std::string& name) const {
    // The content joins the window when it is shown.
    engine::Node* found = UIUtils::seekNodeByName(window, name);
    return found ? found : UIUtils::seekNodeByName(window->getContentNode(), name);
}

void WindowFixture::tapButton(TQWindow* window, const std::string& name) {
    engine::Node* button = child(window, name);
    ASSERT_NE(button, nullptr) << name;
    tapNode(button);
}

bool WindowFixture::isShowing(const TQWindow* window) {
    engine::Node* base = TQWindowsManager::getInstance()->getBaseLayer();
    // Without a base layer no window can be showing.
    return base && window->getParent() == base;
}
