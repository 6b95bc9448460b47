/*
 * Builds a scene that sets up one level and opens a single named window over its board. create()
 * passes the name and level to init(), which loads the data, fills in progress and prepares the
 * board. Each frame then goes to update(), which finishes the deal before it calls openWindow().
 * The name links the two ends: init() checks it against windowNames() and openWindow() branches on
 * it, so a new window needs an entry in both.
 */
#include "desktop/WindowShowcase.h"

#include "Classes/TQFailContinueWindow.h"
#include "Classes/TQWindowsManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/SpriteFrameCache.h"
#include "game/app/AppDelegate.h"
#include "game/board/GameBase.h"
#include "game/board/GameLogic.h"
#include "game/progress/CoinManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/EnergyManager.h"
#include "game/progress/LevelManager.h"
#include "game/screens/GameEndBuy.h"
#include "game/screens/GameHelpMaskTips.h"
#include "game/screens/GameLose.h"
#include "game/screens/GamePause.h"
#include "game/screens/GameReady.h"
#include "game/screens/GameStart.h"
#include "game/screens/GameStartShow.h"
#include "game/screens/GameWin.h"
#include "game/screens/NormalTips.h"

#include <algorithm>

namespace desktop {

namespace {

// Sample progress: every level before `level` won with three stars, `level` the newest.
void sampleProgress(int level, bool boostersPresented) {
    std::vector<std::int32_t> stars(DataManager::kLevelCount, 0);
    std::vector<std::int32_t> scores(DataManager::kLevelCount, 0);
    // Index 0 is level 1: for level 12, entries 0 to 10 get three stars and entry 11 stays at 0.
    // fill_n does not check bounds, so level - 1 must not exceed kLevelCount.
    std::fill_n(stars.begin(), level - 1, 3);
    std::fill_n(scores.begin(), level - 1, 9000);
    LevelManager::getInstance()->initLevelData(level, stars, scores);
    LevelManager::getInstance()->setCurrPlayLevel(level);
    CoinManager::getInstance()->initCoinAmount(2400);
    CoinManager::getInstance()->initGemAmount(300);
    EnergyManager::getInstance()->setPower(5);
    for (int tool = 0; tool < DataManager::kToolCount; ++tool) {
        DataManager::getInstance()->getToolInfo(tool)->setNewShowed(boostersPresented);
    }
}

} // namespace

const std::vector<std::string>& WindowShowcase::windowNames() {
    static const std::vector<std::string> names = {
        "start",    "start-tutorial", "goal",  "ready", "win",  "lose",
        "continue", "fail-continue",  "pause", "tip",   "guide"};
    return names;
}

WindowShowcase* WindowShowcase::create(const std::string& window, int level) {
    auto* scene = new WindowShowcase();
    if (!scene->init(window, level)) {
        // Not yet autoreleased, so it is deleted directly; the destructor releases m_logic if
        // init() got that far.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool WindowShowcase::init(const std::string& window, int level) {
    const auto& names = windowNames();
    // An unknown name is turned away before any search path, game data or board is touched.
    if (!Scene::init() || std::find(names.begin(), names.end(), window) == names.end()) {
        return false;
    }
    m_window = window;
    // The game's search paths, as start-up sets them.
    for (const char* path : AppDelegate::SEARCH_PATHS) {
        engine::FileUtils::getInstance()->addSearchPath(path);
    }
    DataManager* data = DataManager::getInstance();
    data->loadGameData();
    if (!data->loadGameMap(GAMEMODE_LEVEL, level)) {
        return false;
    }
    // Follows loadGameData(), so loading cannot overwrite the sample values. Only "start-tutorial"
    // leaves the tools' shown flag false.
    sampleProgress(level, window != "start-tutorial");
    for (const char* sheet : {"plist/Gems.plist", "plist/NewGems.plist", "plist/Blocks.plist"}) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    GameBase::clearInstance();
    // The scene keeps the reference that new gives it until its destructor.
    m_logic = new GameLogic(this);
    if (!m_logic->initStage()) {
        return false;
    }
    // Reached only once m_logic is set, because update() uses it without a null check.
    scheduleUpdate();
    return true;
}

WindowShowcase::~WindowShowcase() {
    if (m_logic) {
        m_logic->release();
    }
}

void WindowShowcase::update(float dt) {
    // Deal the level, then open the window once.
    if (!m_logic->m_delayGemCreates.empty() || !m_logic->m_delayGemClears.empty()) {
        m_logic->updateScaleInAndOutGems(dt);
        return;
    }
    if (!m_opened) {
        // Set before the call, so a window that cannot be built is logged once, not every frame.
        m_opened = true;
        openWindow();
    }
}

void WindowShowcase::openWindow() {
    const StageInfo stage = DataManager::getInstance()->getCurrentStageInfo();
    TQWindow* window = nullptr;
    if (m_window == "start" || m_window == "start-tutorial") {
        window = GameStartShow::create();
    } else if (m_window == "goal") {
        window = GameStart::create();
    } else if (m_window == "ready") {
        window = GameReady::create(READY_COUNTDOWN);
    } else if (m_window == "win") {
        window = GameWin::create(stage.star3Score + 120);
    } else if (m_window == "lose") {
        GameBase* board = GameBase::getInstance();
        // Half of each target leaves the goals visibly unmet: a target of 20 shows 10.
        for (int slot = 0; slot < WIN_CONDITION_COUNT; ++slot) {
            board->m_winCurrent[slot] = board->m_winTarget[slot] / 2;
        }
        window = GameLose::create(stage.star1Score / 2);
    } else if (m_window == "continue") {
        window = GameEndBuy::create();
    } else if (m_window == "fail-continue") {
        window = TQFailContinueWindow::create();
    } else if (m_window == "pause") {
        window = GamePause::create();
    } else if (m_window == "tip") {
        window = NormalTips::create(3, -1);
    } else if (m_window == "guide") {
        window = GameHelpMaskTips::create(0, 0, 1, true);
    }
    // Null when a create() fails or no branch matches the name.
    if (!window) {
        engine::log("[WindowShowcase] cannot build the %s window", m_window.c_str());
        return;
    }
    window->showWindow();
}

} // namespace desktop
