#pragma once

#include "Classes/BackKeyListener.h"
#include "Classes/TQWorldScene.h"

#include <functional>

namespace engine {
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine

// What the world map reaches in the layers above it: the level windows and the game scene,
// the board and the exit dialog. The application fills them once
// at start-up (installWorldSceneLinks in game/screens, the exit dialog in game/app); an empty
// link logs a line and does nothing, so the map works on its own in tests and tools.
struct WorldLinks {
    // Shows the start window of the loaded stage; its play button runs `start`. False when
    // the window could not be built.
    std::function<bool(std::function<void()> start)> openLevelStart;
    // A new scene holding the game layer for the loaded stage; null when it cannot be set up.
    std::function<engine::Scene*()> createGameScene;
    std::function<void()> openExitWindow;
    // Drops the board of the level last played; the map holds none.
    std::function<void()> releaseBoard;
    // Reads and clears the result window's request to go straight on to the next level.
    std::function<bool()> takeAutoNext;
};

// The game's world map: 200 levels on 40 stacked map images, the coin, gem and energy bars
// with the energy count-down, the star total, the settings panel with the music and sound
// switches, the daily sign-in and shop buttons, and the unlock animation of a new level
// (followed by the next level's start window when the player asked to go straight on).
class WorldScene : public TQWorldScene {
public:
    static constexpr int LEVEL_COUNT = 200;
    static constexpr float MAP_SCALE = 1.6666666f;
    static constexpr const char* NODE_NAME = "WorldScene";
    static constexpr const char* MUSIC = "menu_background.mp3";
    static constexpr const char* CLICK_SOUND = "btn_click.mp3";
    static constexpr const char* SOUND_ON = "Resource/Image/WorldScene/sound_on.png";
    static constexpr const char* SOUND_OFF = "Resource/Image/WorldScene/sound_off.png";
    static constexpr const char* EFFECT_ON = "Resource/Image/WorldScene/effect_on.png";
    static constexpr const char* EFFECT_OFF = "Resource/Image/WorldScene/effect_off.png";
    static constexpr const char* FOOT_IMAGE = "level_current_foot.png";
    static constexpr const char* REFRESH_KEY = "PowerAndCoin";
    static constexpr float REFRESH_INTERVAL = 0.2f;
    // The settings panel moves this far up when it opens.
    static constexpr float SETTINGS_RISE = 120;
    static constexpr float SWITCH_CLOSED_SCALE = 0.05f;
    // Tag and z-order of the touch blocker during the unlock animation.
    static constexpr int UNLOCK_LAYER_TAG = 999;
    static constexpr int TIP_ACTION_TAG = 999;
    static constexpr float UNLOCK_WAIT = 0.5f;
    static constexpr float UNLOCK_SCROLL_TIME = 1.5f;

    static WorldScene* create(int focusLevel);
    // A new scene holding a new map (z-order 0, named "WorldScene") centred on `focusLevel`
    // (-1: the newest unlocked level).
    static engine::Scene* scene(int focusLevel);
    static WorldLinks& links();

    using TQWorldScene::init;
    bool init(int focusLevel);
    ~WorldScene() override;
    void onEnter() override;
    void onExit() override;

    void initMapBg();
    void shopButtonClicked(engine::Ref* sender) override;
    void levelButtonClicked(engine::Ref* sender) override;
    void settingsButtonClicked(engine::Ref* sender) override;
    void onSoundClicked();
    void onEffectClicked();
    void onCoinClicked(engine::Ref* button);
    void onEnergyClicked();
    void onSignClicked();
    void updatePowerAndCoin(float dt);
    void openExitWindow();
    // Call-back of the level start window: leaves the map for the level.
    void StartGame();
    // Closes the settings panel when it is open and not moving.
    void packSettingButtons();
    void openStageAnim();

    // The count-down text for `secondsRun` of the current recovery interval ("mm:ss").
    static std::string recoveryText(int secondsRun);
    // The star total "earned/possible" over the levels below `unlocked`.
    std::string starText() const;
    bool isSettingsBusy() const { return m_settingsBusy; }
    bool isSettingsOpen() const;
    int getFocusLevel() const { return m_focusLevel; }

private:
    WorldScene() = default;
    template <class T, class... Args> friend T* engine::createAutoreleased(Args&&...);
    void placeLevelLabels();
    void levelFinishAction(int level);
    void levelTipAction();
    // Loads `level` and shows its start window; false when either failed.
    bool openLevel(int level);
    void setButtonImage(engine::ui::Button* button, const std::string& image);
    void setText(const char* name, const std::string& text);

    int m_focusLevel = -1;
    bool m_settingsBusy = false;
    engine::Node* m_settingsPanel = nullptr;
    engine::ui::Button* m_soundButton = nullptr;
    engine::ui::Button* m_effectButton = nullptr;
    BackKeyListener m_backKey;
};
