#include "game/screens/GamePause.h"

#include "Classes/NativeBridge/TQAnalytics.h"
#include "Classes/TQAudioManager.h"
#include "Classes/Utils/UIUtils.h"
#include "engine/ui/Button.h"
#include "game/app/AutoSceneSize.h"
#include "game/progress/LevelManager.h"
#include "game/screens/WindowParts.h"

namespace {

void showImage(engine::ui::Button* button, const char* image) {
    if (button) {
        button->loadTextureNormal(image);
        button->loadTexturePressed(image);
    }
}

} // namespace

GamePause* GamePause::create() {
    auto* window = new GamePause();
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool GamePause::init() {
    // Step 1.
    m_homeCallback = nullptr;
    m_retryCallback = nullptr;
    if (!TQWindow::init() || !loadContentFromLayout("GamePause.csb")) {
        return false;
    }
    engine::Node* panel = m_contentNode.get();
    panel->setScale(AutoSceneSize::getInstance()->boardScale);
    // Step 2.
    auto bind = [panel](const char* name, std::function<void()> handler) {
        return window_parts::bindButton(panel, name, [handler](engine::Ref*) { handler(); });
    };
    bind("HomeButton", [this] { onHome(); });
    bind("RestartButton", [this] { onRestart(); });
    bind("CloseButton", [this] {
        window_parts::playClick();
        closeWindow();
    });
    m_musicButton = bind("SoundButton", [this] { onMusicSwitch(); });
    m_effectButton = bind("EffectButton", [this] { onEffectSwitch(); });
    // Step 3.
    showSwitchStates();
    // Step 4.
    setAnims(WINDOW_ANIM_TOP);
    return true;
}

void GamePause::showSwitchStates() {
    TQAudioManager* audio = TQAudioManager::getInstance();
    showImage(m_musicButton, audio->isBackgroundMusicOn() ? MUSIC_ON : MUSIC_OFF);
    showImage(m_effectButton, audio->isSoundEffectOn() ? EFFECTS_ON : EFFECTS_OFF);
}

void GamePause::onHome() {
    window_parts::playClick();
    std::string level = std::to_string(LevelManager::getInstance()->getCurrPlayLevel());
    TQAnalytics::getInstance()->logEvent("GameReturnHome", "Level", level.c_str());
    if (m_homeCallback) {
        setOnClosed([home = m_homeCallback](engine::Node*) { home(); });
    }
    closeWindow();
}

void GamePause::onRestart() {
    window_parts::playClick();
    if (m_retryCallback) {
        setOnClosed([retry = m_retryCallback](engine::Node*) { retry(); });
    }
    closeWindow();
}

void GamePause::onMusicSwitch() {
    TQAudioManager* audio = TQAudioManager::getInstance();
    audio->setBackgroundMusicOn(!audio->isBackgroundMusicOn());
    showSwitchStates();
}

void GamePause::onEffectSwitch() {
    TQAudioManager* audio = TQAudioManager::getInstance();
    audio->setSoundEffectOn(!audio->isSoundEffectOn());
    showSwitchStates();
}
