// The windows a level opens from its HUD, and the ways out of the level they lead to.

#include "Classes/TQAudioManager.h"
#include "Classes/TQWindowsManager.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "game/progress/DataManager.h"
#include "game/screens/GameEndBuy.h"
#include "game/screens/GameLose.h"
#include "game/screens/GamePause.h"
#include "game/screens/GameReady.h"
#include "game/screens/GameStart.h"
#include "game/screens/GameStartShow.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameWin.h"
#include "game/screens/NormalTips.h"

namespace {

// Called before the window is created, so the log names the request even when building it fails.
void logWindow(const char* window) {
    engine::log("[GameUI] open %s", window);
}

// A call-back that keeps the HUD alive until it has run.
GameUI::Callback call(GameUI* ui, void (GameUI::*step)()) {
    // The captured RefPtr holds a reference for as long as the window stores the function, not
    // just during the call. The step is a member pointer, so one helper serves every way out.
    return [keep = engine::RefPtr<GameUI>(ui), step] { (keep.get()->*step)(); };
}

// A window that cannot be built (its layout missing) is logged and skipped: the level goes on.
template <class Window> bool show(Window* window, const char* name) {
    if (!window) {
        engine::log("[GameUI] cannot build the %s window", name);
        return false;
    }
    window->showWindow();
    return true;
}

} // namespace

// Takes no callbacks: closing the reminder leads nowhere else from here.
void GameUI::showGameStart() {
    logWindow("goal reminder");
    show(GameStart::create(), "goal reminder");
}

void GameUI::showGameReady(GAMEMODE_TYPE mode) {
    logWindow(mode == READY_COUNTDOWN ? "count-down" : "ready go");
    show(GameReady::create(mode), "count-down");
}

void GameUI::ShowGamePause() {
    logWindow("pause");
    TQAudioManager::getInstance()->playEffect("btn_click.mp3");
    GamePause* window = GamePause::create();
    // The callbacks are set before the window is shown. A null window is only passed over here;
    // show() logs it.
    if (window) {
        window->m_homeCallback = call(this, &GameUI::returnHome);
        window->m_retryCallback = call(this, &GameUI::retry);
    }
    show(window, "pause");
}

void GameUI::showNormalTips(int tip) {
    logWindow(tip == 2 ? "tip 2" : "tip");
    show(NormalTips::create(tip, -1), "tip");
}

// Both callbacks come from the caller and are moved in as they are. Unlike those made by call(),
// they do not hold the HUD by themselves.
void GameUI::showGameEndBuy(Callback onGiveUp, Callback onContinue) {
    logWindow("continue offer");
    GameEndBuy* window = GameEndBuy::create();
    if (window) {
        window->m_giveUpCallback = std::move(onGiveUp);
        window->m_continueCallback = std::move(onContinue);
    }
    show(window, "continue offer");
}

void GameUI::showGameWin(int score) {
    logWindow("win");
    GameWin* window = GameWin::create(score);
    if (window) {
        window->m_homeCallback = call(this, &GameUI::returnHome);
        window->m_retryCallback = call(this, &GameUI::retry);
        window->m_nextCallback = call(this, &GameUI::NextStage);
    }
    show(window, "win");
}

// Offers the same three ways out as the win window, the next level included.
void GameUI::showGameLose(int score) {
    logWindow("lose");
    GameLose* window = GameLose::create(score);
    if (window) {
        window->m_homeCallback = call(this, &GameUI::returnHome);
        window->m_retryCallback = call(this, &GameUI::retry);
        window->m_nextCallback = call(this, &GameUI::NextStage);
    }
    show(window, "lose");
}

// The scene supplies what happens when the level is left. With an empty exit, reOpenGame and
// returnHome still close the windows but then only write to the log.
void GameUI::setSceneExits(Callback playAgain, Callback home) {
    m_playAgainExit = std::move(playAgain);
    m_homeExit = std::move(home);
}

// Works in level mode only. It does not restart at once but opens the start window, whose start
// button leads to reOpenGame.
void GameUI::retry() {
    if (DataManager::getInstance()->getGameMode() != GAMEMODE_LEVEL) {
        return;
    }
    GameStartShow* window = GameStartShow::create();
    if (!window) {
        engine::log("[GameUI] cannot build the start window");
        return;
    }
    window->m_startCallback = call(this, &GameUI::reOpenGame);
    // Once the level is over there is no play to go back to, so closing the start window leads
    // home. During play no such callback is set.
    if (m_levelOver) {
        window->m_closeCallback = call(this, &GameUI::returnHome);
    }
    window->showWindow();
}

// Loads the next level's map before its start window is made, so starting from there can go
// through the same reOpenGame as a retry.
void GameUI::NextStage() {
    const int next = DataManager::getInstance()->getCurrentStage() + 1;
    // Levels run from 1 to kLevelCount: after the last one the world map.
    if (next > DataManager::kLevelCount ||
        !DataManager::getInstance()->loadGameMap(GAMEMODE_LEVEL, next)) {
        returnHome();
        return;
    }
    GameStartShow* window = GameStartShow::create();
    if (!window) {
        // Unlike retry, this cannot simply return: the map already loaded belongs to the next
        // level, not to the one on screen.
        returnHome();
        return;
    }
    window->m_startCallback = call(this, &GameUI::reOpenGame);
    window->m_closeCallback = call(this, &GameUI::returnHome);
    window->showWindow();
}

// Clears the windows first, then hands over to the scene.
void GameUI::reOpenGame() {
    TQWindowsManager::getInstance()->cleanWindows();
    if (m_playAgainExit) {
        m_playAgainExit();
    } else {
        engine::log("[GameUI] play again requested");
    }
}

// The shared way home for the window buttons and for NextStage when it cannot go on.
void GameUI::returnHome() {
    TQWindowsManager::getInstance()->closeAllWindows();
    if (m_homeExit) {
        m_homeExit();
    } else {
        engine::log("[GameUI] home requested");
    }
}
