#include "game/app/AppDelegate.h"

#include "Classes/NativeBridge/TQAdsManager.h"
#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/NativeBridge/TQIAPManager.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "Classes/NativeBridge/TQServiceKeys.h"
#include "Classes/NativeBridge/TQShare.h"
#include "Classes/TQAudioManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/AutoSceneSize.h"
#include "game/app/GameExit.h"
#include "game/app/HomeScene.h"
#include "game/app/StartScene.h"
#include "game/progress/DataManager.h"
#include "game/progress/WorldScene.h"
#include "game/screens/WorldSceneLinks.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kNativeBridgeClass = "com/brisvelutil/nativebridge/NativeBridge";

// The host copies its share picture where the sharing service can read it; the path is kept
// for the win's share. Written only when it changed, so a start writes no file for nothing.
void keepShareImagePath() {
    const std::string path =
        TQNativeBridge::callStaticStringMethod(kNativeBridgeClass, "copyShareImgToSDcard");
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    if (store->getStringForKey(AppDelegate::SHARE_IMAGE_KEY) == path) {
        return;
    }
    store->setStringForKey(AppDelegate::SHARE_IMAGE_KEY, path);
    store->flush();
}

} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    // The view exists already: the host opened the window and set its frame size.
    AutoSceneSize::getInstance()->setVirtualScreenWidth(DESIGN_WIDTH);

    // Appended after whatever the host put first, even where an entry is there already.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.end(), std::begin(SEARCH_PATHS), std::end(SEARCH_PATHS));
    files->setSearchPaths(paths);

    srand48(static_cast<long>(std::time(nullptr)));

    DataManager::getInstance()->loadGameData();

    // The keys are settings of whoever publishes the game, never part of the code.
    const TQServiceKeys keys = TQServiceKeys::load();
    TQServiceKeys::Params advertising = keys.advertising();
    TQAdsManager::getInstance()->initPlugin(advertising);
    TQAdsManager::getInstance()->showBannerAds(TQAds::BANNER_BOTTOM);
    TQServiceKeys::Params analytics = keys.analytics();
    TQAnalytics::getInstance()->initPlugin(analytics);
    TQServiceKeys::Params store = keys.store();
    TQIAPManager::getInstance()->initPlugin(store);

    TQAudioManager::getInstance()->preloadSoundEffects(
        {"menu_background.mp3", "menu_background.mp3", "game_background.mp3"});

    // The title opens the world map; the map reaches the level windows, the shop and the game
    // scene (and a level's home button the map) through its links.
    StartScene::setNextSceneFactory(createWorldMapScene);
    installWorldSceneLinks();
    WorldScene::links().openExitWindow = [] {
        if (GameExit* dialog = GameExit::create(nullptr)) {
            dialog->showWindow();
        }
    };
    bool shown = false;
    if (m_firstScene) {
        shown = m_firstScene();
    } else if (engine::Scene* title = StartScene::scene()) {
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(title);
        } else {
            director->runWithScene(title);
        }
        shown = true;
    }

    TQShareSdk::open(keys.sharingAppKey(), false);
    keepShareImagePath();
    return shown;
}

void AppDelegate::applicationDidEnterBackground() {
    if (m_inBackground) {
        return;
    }
    m_inBackground = true;
    engine::Director::getInstance()->pause();
    TQAudioManager::getInstance()->pauseBackgroundMusic();
    // Every change is saved as it happens; a flush that failed then is retried here, since a
    // hidden app may be ended without another word.
    DataManager::getInstance()->flush();
}

void AppDelegate::applicationWillEnterForeground() {
    if (!m_inBackground) {
        return;
    }
    m_inBackground = false;
    engine::Director::getInstance()->resume();
    TQAudioManager::getInstance()->resumeBackgroundMusic();
}
