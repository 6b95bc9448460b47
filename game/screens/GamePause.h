#pragma once

#include "Classes/TQWindow.h"

#include <functional>

namespace engine::ui {
class Button;
}

// The pause window: music and sound-effect switches, restart, home and close. Restart and
// home run their call-back after the window has closed.
class GamePause : public TQWindow {
public:
    static constexpr const char* MUSIC_ON = "Resource/Image/WorldScene/sound_on.png";
    static constexpr const char* MUSIC_OFF = "Resource/Image/WorldScene/sound_off.png";
    static constexpr const char* EFFECTS_ON = "Resource/Image/WorldScene/effect_on.png";
    static constexpr const char* EFFECTS_OFF = "Resource/Image/WorldScene/effect_off.png";

    // Null when the layout is missing.
    static GamePause* create();
    bool init() override;

    std::function<void()> m_homeCallback;
    std::function<void()> m_retryCallback;

private:
    GamePause() = default;
    void onHome();
    void onRestart();
    void onMusicSwitch();
    void onEffectSwitch();
    // The switch pictures follow the audio manager, wherever it was changed.
    void showSwitchStates();

    engine::ui::Button* m_musicButton = nullptr;
    engine::ui::Button* m_effectButton = nullptr;
};
